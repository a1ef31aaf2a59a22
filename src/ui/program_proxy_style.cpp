#include "ui/program_proxy_style.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace kestrova::ui {

namespace {

// A colour of the palette, or one of the program's own when role is NoRole.
struct Colour {
    QPalette::ColorRole role = QPalette::NoRole;
    QRgb rgb = 0;

    QColor in(const QPalette& palette) const { return role == QPalette::NoRole ? QColor(rgb) : palette.color(role); }
};

constexpr Colour own(QRgb rgb) { return {QPalette::NoRole, rgb}; }
constexpr Colour role(QPalette::ColorRole r) { return {r, 0}; }

// Which sides of a surface carry a line.
enum Lines : unsigned { NoLines = 0, TopLine = 1, BottomLine = 2, AllLines = 4 };

// A fill with lines on some of its sides. A frame's contents keep clear of the lines given as
// room; a title bar's line runs under its buttons.
struct Surface {
    Colour fill;
    unsigned lines = NoLines;
    Colour line = role(QPalette::Midlight);
    int radius = 0;
    QMargins room = {};
};

constexpr Surface kWindow{.fill = role(QPalette::Window), .lines = AllLines};
constexpr Surface kTitleBar{.fill = own(0x1b1e25), .lines = BottomLine};
constexpr Surface kBar{.fill = role(QPalette::Window)};
constexpr Surface kFooter{.fill = role(QPalette::Window), .lines = TopLine, .room = QMargins(0, 1, 0, 0)};
constexpr Surface kCard{.fill = own(0x1b1e25), .lines = AllLines, .radius = 8, .room = QMargins(1, 1, 1, 1)};
constexpr Surface kBadge{.fill = own(0x1f3a37), .lines = AllLines, .line = own(0x2f5f58), .radius = 10};

struct NamedSurface {
    std::string_view name;
    const Surface* surface;
};

// The windows the skins draw themselves (frameless, with a line round them) and their bars.
constexpr std::array kNamedSurfaces{
    NamedSurface{"main_window", &kWindow},          NamedSurface{"about_window", &kWindow},
    NamedSurface{"msg_window", &kWindow},           NamedSurface{"dpi_msg", &kWindow},
    NamedSurface{"profile_name_window", &kWindow},  NamedSurface{"dpi_color_window", &kWindow},
    NamedSurface{"shortcut_window", &kWindow},      NamedSurface{"macro_window", &kWindow},
    NamedSurface{"select_macro_window", &kWindow},  NamedSurface{"battery_window", &kWindow},
    NamedSurface{"title_bar", &kTitleBar},          NamedSurface{"about_title_bar", &kTitleBar},
    NamedSurface{"msg_title_bar", &kTitleBar},      NamedSurface{"shortcut_title_bar", &kTitleBar},
    NamedSurface{"profile_name_title_bar", &kTitleBar}, NamedSurface{"macro_title_bar", &kTitleBar},
    NamedSurface{"select_macro_title_bar", &kTitleBar}, NamedSurface{"battery_title_bar", &kTitleBar},
    NamedSurface{"device_bar", &kBar},              NamedSurface{"footer_bar", &kFooter},
    NamedSurface{"device_tab_switch", &kBar},
};

// A kind of text: its size in points and weight when it has its own, its colour when it has its
// own, and the room between its edges and the text (a line round it included).
struct TextLook {
    std::string_view kind;
    int points = 0;
    int weight = 0;
    std::optional<QRgb> colour = std::nullopt;
    QMargins room = {};
    const Surface* surface = nullptr;
};

constexpr int kDemiBold = 600;
constexpr QRgb kQuietText = 0xa7adba;

// In order: a later kind a label also has wins where both say something.
const std::array kTextLooks{
    TextLook{.kind = "window-title", .points = 11, .weight = kDemiBold},
    TextLook{.kind = "page-title", .points = 15, .weight = kDemiBold},
    TextLook{.kind = "hint", .colour = kQuietText},
    TextLook{.kind = "message", .room = QMargins(16, 12, 16, 12)},
    TextLook{.kind = "dpi", .points = 16, .weight = kDemiBold, .colour = 0x57d0c0},
    TextLook{.kind = "badge", .colour = 0x8fe3d6, .room = QMargins(13, 4, 13, 4), .surface = &kBadge},
    TextLook{.kind = "key-number", .colour = kQuietText},
    TextLook{.kind = "setting-title", .weight = kDemiBold, .room = QMargins(4, 4, 4, 4)},
    TextLook{.kind = "group-title", .points = 11, .weight = kDemiBold},
    TextLook{.kind = "caption", .colour = kQuietText},
};

bool hasKind(const QStringList& kinds, std::string_view kind)
{
    return kinds.contains(QLatin1String(kind.data(), static_cast<qsizetype>(kind.size())));
}

QStringList kindsOf(const QWidget& widget)
{
    QStringList kinds = widget.property("class").toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (widget.objectName() == QLatin1String("about_description"))
        kinds.append(QStringLiteral("hint"));
    return kinds;
}

// The look of a label, from each kind it has in turn.
struct LabelLook {
    bool any = false;
    int points = 0;
    int weight = 0;
    std::optional<QRgb> colour;
    QMargins room;
    const Surface* surface = nullptr;
};

LabelLook labelLook(const QWidget& widget)
{
    LabelLook look;
    if (!qobject_cast<const QLabel*>(&widget))
        return look;
    const QStringList kinds = kindsOf(widget);
    for (const TextLook& text : kTextLooks) {
        if (!hasKind(kinds, text.kind))
            continue;
        look.any = true;
        if (text.points)
            look.points = text.points;
        if (text.weight)
            look.weight = text.weight;
        if (text.colour)
            look.colour = text.colour;
        if (!text.room.isNull())
            look.room = text.room;
        if (text.surface)
            look.surface = text.surface;
    }
    return look;
}

const Surface* surfaceOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QString name = widget->objectName();
    for (const NamedSurface& named : kNamedSurfaces)
        if (name == QLatin1String(named.name.data(), static_cast<qsizetype>(named.name.size())))
            return named.surface;
    if (qobject_cast<const QFrame*>(widget) && !qobject_cast<const QLabel*>(widget) &&
        hasKind(kindsOf(*widget), "group"))
        return &kCard;
    return labelLook(*widget).surface;
}

void drawSurface(QPainter& painter, const QRect& rect, const QPalette& palette, const Surface& surface)
{
    const QColor fill = surface.fill.in(palette);
    const QColor line = surface.line.in(palette);
    if (surface.radius == 0) {
        painter.fillRect(rect, fill);
        if (surface.lines & (TopLine | AllLines))
            painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), line);
        if (surface.lines & (BottomLine | AllLines))
            painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
        if (surface.lines & AllLines) {
            painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), line);
            painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
        }
        return;
    }
    // A rounded card: the fill inside the line, the line a pixel wide on the edge.
    const int radius = std::min({surface.radius, rect.width() / 2, rect.height() / 2});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF edge = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(edge, radius - 0.5, radius - 0.5);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(line, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

} // namespace

ProgramProxyStyle::ProgramProxyStyle(QStyle* base) : QProxyStyle(base) {}

void ProgramProxyStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (surfaceOf(widget))
        widget->setAttribute(Qt::WA_StyledBackground);
    const LabelLook look = labelLook(*widget);
    if (!look.any)
        return;
    if (look.points || look.weight) {
        // Only what the kind says, so that the rest comes from the parent as before.
        QFont font;
        if (look.points)
            font.setPointSize(look.points);
        if (look.weight)
            font.setWeight(static_cast<QFont::Weight>(look.weight));
        widget->setFont(font);
    }
    if (look.colour) {
        QPalette palette = widget->palette();
        for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(text, QColor(*look.colour));
        widget->setPalette(palette);
    }
}

void ProgramProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (element == PE_Widget)
        if (const Surface* surface = surfaceOf(widget)) {
            drawSurface(*painter, option->rect, option->palette, *surface);
            return;
        }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QRect ProgramProxyStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    QRect rect = QProxyStyle::subElementRect(element, option, widget);
    if (element != SE_ShapedFrameContents || !widget)
        return rect;
    if (const LabelLook look = labelLook(*widget); look.any)
        return rect.marginsRemoved(look.room);
    if (const Surface* surface = surfaceOf(widget))
        return rect.marginsRemoved(surface->room);
    return rect;
}

} // namespace kestrova::ui
