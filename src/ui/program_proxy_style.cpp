/*
 * Draws the program's windows, bars, cards, labels, push buttons and check boxes itself and leaves
 * everything else to the base style. Surfaces are found by object name, kinds of text by the words
 * in a widget's "class" property, and the looks of buttons and check boxes come from their own
 * look functions. polish() applies what belongs on the widget itself: fonts, text colours and size
 * limits. Painting, size hints and sub-rectangles work the look out afresh at each call from the
 * widget and the option's state. They share the same margins, and so drawing and layout agree only
 * as long as both sides use the same look.
 */
#include "ui/program_proxy_style.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "ui/check_box_look.h"
#include "ui/program_colours.h"
#include "ui/push_button_look.h"

namespace kestrova::ui {

namespace {

// A colour of the palette, or one of the program's own when role is NoRole.
struct Colour {
    QPalette::ColorRole role = QPalette::NoRole;
    QRgb rgb = 0;

    // QColor(QRgb) ignores the alpha bits and makes an opaque colour, so the program's colours can
    // be written without any, as in 0x1b1e25.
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
    // A mask of Lines. AllLines is a bit of its own, not the sum of the others, and linesOf()
    // tests it first.
    unsigned lines = NoLines;
    Colour line = role(QPalette::Midlight);
    int radius = 0;
    QMargins room = {};
};

// Has lines on all sides but no room, so the contents rectangle of such a window is not made
// smaller for them.
constexpr Surface kWindow{.fill = role(QPalette::Window), .lines = AllLines};
constexpr Surface kTitleBar{.fill = own(colour::kBar), .lines = BottomLine};
constexpr Surface kBar{.fill = role(QPalette::Window)};
// The one pixel of room at the top matches the footer's only line, so contents start below it.
constexpr Surface kFooter{.fill = role(QPalette::Window), .lines = TopLine, .room = QMargins(0, 1, 0, 0)};
constexpr Surface kCard{.fill = own(colour::kBar), .lines = AllLines, .radius = 8, .room = QMargins(1, 1, 1, 1)};
constexpr Surface kBadge{.fill = own(colour::kAccentGround), .lines = AllLines, .line = own(colour::kAccentLine), .radius = 10};

// Ties an object name to one of the surfaces above. The pointers refer to constants, so
// surfaceOf() can hand them out freely.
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
    NamedSurface{"app_rules_window", &kWindow},
    NamedSurface{"title_bar", &kTitleBar},          NamedSurface{"about_title_bar", &kTitleBar},
    NamedSurface{"msg_title_bar", &kTitleBar},      NamedSurface{"shortcut_title_bar", &kTitleBar},
    NamedSurface{"profile_name_title_bar", &kTitleBar}, NamedSurface{"macro_title_bar", &kTitleBar},
    NamedSurface{"select_macro_title_bar", &kTitleBar}, NamedSurface{"battery_title_bar", &kTitleBar},
    NamedSurface{"app_rules_title_bar", &kTitleBar},
    NamedSurface{"device_bar", &kBar},              NamedSurface{"footer_bar", &kFooter},
    NamedSurface{"device_tab_switch", &kBar},
};

// A kind of text: its size in points and weight when it has its own, its colour when it has its
// own, and the room between its edges and the text (a line round it included).
struct TextLook {
    std::string_view kind;
    // Zero for points or weight, no colour, null margins or a null surface mean that the kind says
    // nothing about it, and labelLook() then keeps what an earlier kind gave.
    int points = 0;
    int weight = 0;
    std::optional<QRgb> colour = std::nullopt;
    QMargins room = {};
    const Surface* surface = nullptr;
};

constexpr int kDemiBold = 600;

// In order: a later kind a label also has wins where both say something.
const std::array kTextLooks{
    TextLook{.kind = "window-title", .points = 11, .weight = kDemiBold},
    TextLook{.kind = "page-title", .points = 15, .weight = kDemiBold},
    TextLook{.kind = "hint", .colour = colour::kQuietText},
    TextLook{.kind = "message", .room = QMargins(16, 12, 16, 12)},
    TextLook{.kind = "dpi", .points = 16, .weight = kDemiBold, .colour = colour::kAccentHover},
    TextLook{.kind = "badge", .colour = colour::kBadgeText, .room = QMargins(13, 4, 13, 4), .surface = &kBadge},
    TextLook{.kind = "key-number", .colour = colour::kQuietText},
    TextLook{.kind = "setting-title", .weight = kDemiBold, .room = QMargins(4, 4, 4, 4)},
    TextLook{.kind = "group-title", .points = 11, .weight = kDemiBold},
    TextLook{.kind = "caption", .colour = colour::kQuietText},
};

// Compares whole words with case, so "title" does not match "page-title".
bool hasKind(const QStringList& kinds, std::string_view kind)
{
    return kinds.contains(QLatin1String(kind.data(), static_cast<qsizetype>(kind.size())));
}

// The property holds words separated by spaces, like a class list; repeated spaces give no empty
// words. The description label of the about window counts as a hint even if its property does not
// say so.
QStringList kindsOf(const QWidget& widget)
{
    QStringList kinds = widget.property("class").toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (widget.objectName() == QLatin1String("about_description"))
        kinds.append(QStringLiteral("hint"));
    return kinds;
}

// The look of a label, from each kind it has in turn.
struct LabelLook {
    // True once a known kind was found, even one that sets only some of the fields.
    bool any = false;
    int points = 0;
    int weight = 0;
    std::optional<QRgb> colour;
    QMargins room;
    const Surface* surface = nullptr;
};

// The order of the table decides, not the order in the property: for "dpi hint" the hint row is
// met first and sets the quiet colour, then the dpi row replaces it with kAccentHover and adds 16
// points and demi-bold. Anything that is not a QLabel gets an empty look.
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

// The object name is tried first, then the "group" kind for frames, then the surface a label's
// kind brings. Null means that the base style draws the background.
const Surface* surfaceOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QString name = widget->objectName();
    for (const NamedSurface& named : kNamedSurfaces)
        if (name == QLatin1String(named.name.data(), static_cast<qsizetype>(named.name.size())))
            return named.surface;
    // QLabel derives from QFrame, so labels are excluded here; otherwise a label of the "group"
    // kind would be drawn as a card.
    if (qobject_cast<const QFrame*>(widget) && !qobject_cast<const QLabel*>(widget) &&
        hasKind(kindsOf(*widget), "group"))
        return &kCard;
    return labelLook(*widget).surface;
}

// A fill with lines round it, rounded when there is room for the corners.
void drawBox(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& line, const QMargins& lines,
             int radius)
{
    // Corners need twice the radius in both directions. A badge of radius 10 is rounded from 20
    // pixels of height on; at 18 it is drawn square.
    if (2 * radius > rect.width() || 2 * radius > rect.height())
        radius = 0;
    if (radius == 0) {
        painter.fillRect(rect, fill);
        if (line.alpha() == 0)
            return;
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), lines.top()), line);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. With top 0 and
        // height 30 it is 29, and a line of 1 pixel lands on row 29. A side with width 0 gives an
        // empty rectangle and draws nothing.
        painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - lines.bottom(), rect.width(), lines.bottom()), line);
        painter.fillRect(QRect(rect.left(), rect.top(), lines.left(), rect.height()), line);
        painter.fillRect(QRect(rect.right() + 1 - lines.right(), rect.top(), lines.right(), rect.height()), line);
        return;
    }
    // The fill inside the line, the line a pixel wide on the edge.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A pen of width 1 reaches half a pixel to each side of its path. Moving the path in by 0.5
    // makes the line cover exactly the outermost pixel, and a radius of 8 becomes 7.5 to keep the
    // outer curve. The lines argument plays no part in this branch.
    shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    if (fill.alpha() != 0)
        painter.fillPath(shape, fill);
    if (line.alpha() != 0) {
        painter.setPen(QPen(line, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    painter.restore();
}

// The result is in the order of QMargins: left, top, right, bottom. Single lines exist only for
// top and bottom.
QMargins linesOf(const Surface& surface)
{
    if (surface.lines & AllLines)
        return {1, 1, 1, 1};
    return {0, surface.lines & TopLine ? 1 : 0, 0, surface.lines & BottomLine ? 1 : 0};
}

void drawSurface(QPainter& painter, const QRect& rect, const QPalette& palette, const Surface& surface)
{
    drawBox(painter, rect, surface.fill.in(palette), surface.line.in(palette), linesOf(surface), surface.radius);
}

// Painting, size hints and contents rectangles take a button's look from here, so they agree on
// its margins. An option that is not a QStyleOptionButton counts as not being the default button.
PushButtonLook lookOf(const QStyleOption& option, const QWidget& button)
{
    const auto* push = qstyleoption_cast<const QStyleOptionButton*>(&option);
    const bool isDefault = push && (push->features & QStyleOptionButton::DefaultButton);
    return pushButtonLook(button, option.state, isDefault, option.palette);
}

// A kind's own text size and weight; only what the kind says, so that the rest comes from the
// parent as for any other widget.
void setKindFont(QWidget& widget, int points, int weight)
{
    // With nothing to say, no font is set at all, and the widget goes on inheriting its parent's
    // completely.
    if (!points && !weight)
        return;
    // Starts from an empty font and not from widget.font(): only attributes set explicitly count
    // as the widget's own, and the others still follow the parent.
    QFont font;
    if (points)
        font.setPointSize(points);
    if (weight)
        font.setWeight(static_cast<QFont::Weight>(weight));
    widget.setFont(font);
}

// The sizes a look gives a button's contents, marked so that a later look without them takes
// them back.
void setButtonSizes(QWidget& button, const PushButtonLook& look)
{
    const QMargins box = look.box();
    // The look speaks of the contents, Qt's setters of the whole widget, so the margins are added:
    // a minimum of 80 with 12 left and right sets 104. Zero means no limit. A limit is reset only
    // if its mark is there, so one set elsewhere is left alone when the look has none.
    const auto set = [&button](const char* mark, int contents, int extra, void (QWidget::*setter)(int), int none) {
        if (contents) {
            (button.*setter)(contents + extra);
            button.setProperty(mark, true);
        } else if (button.property(mark).toBool()) {
            (button.*setter)(none);
            button.setProperty(mark, QVariant());
        }
    };
    set("_kestrova_minw", look.minWidth, box.left() + box.right(), &QWidget::setMinimumWidth, 0);
    set("_kestrova_minh", look.minHeight, box.top() + box.bottom(), &QWidget::setMinimumHeight, 0);
    set("_kestrova_maxw", look.maxWidth, box.left() + box.right(), &QWidget::setMaximumWidth, QWIDGETSIZE_MAX);
    set("_kestrova_maxh", look.maxHeight, box.top() + box.bottom(), &QWidget::setMaximumHeight, QWIDGETSIZE_MAX);
}

// Where a check box puts its indicator and its text: the indicator at the left of the contents,
// centred on their height, the text after the spacing.
struct CheckBoxParts {
    QRect indicator;
    QRect text;
};

// Used for both painting and subElementRect(), so that the indicator and text are reported where
// they are drawn. The indicator is placed with a fixed left-to-right direction.
CheckBoxParts checkBoxParts(const QStyleOption& option, const QWidget& widget)
{
    const CheckBoxLook look = checkBoxLook(widget, option.state, option.palette);
    const QRect contents = option.rect.marginsRemoved(look.box());
    const QRect indicator =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, look.indicatorBox(), contents);
    // right() is the last column inside, hence the + 1. An indicator at 10 that is 16 wide ends at
    // column 25; with a spacing of 8 the text starts at 34.
    const int textLeft = indicator.right() + 1 + look.spacing;
    return {indicator, QRect(textLeft, contents.top(), contents.right() + 1 - textLeft, contents.height())};
}

} // namespace

// QProxyStyle takes ownership of the base style it is given.
ProgramProxyStyle::ProgramProxyStyle(QStyle* base) : QProxyStyle(base) {}

void ProgramProxyStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // A plain QWidget asks the style for its background only with this attribute. Without it,
    // drawPrimitive() would not get the PE_Widget call for it.
    if (surfaceOf(widget))
        widget->setAttribute(Qt::WA_StyledBackground);
    if (drawsPushButton(widget)) {
        // Fonts and size limits are taken from the enabled, non-default look, as they are set on
        // the widget and do not change with its state. Differences by state are picked up when
        // painting.
        const PushButtonLook look = pushButtonLook(*widget, State_Enabled, false, widget->palette());
        setKindFont(*widget, look.points, look.weight);
        setButtonSizes(*widget, look);
        return;
    }
    if (drawsCheckBox(widget)) {
        setKindFont(*widget, 0, checkBoxLook(*widget, State_Enabled, widget->palette()).weight);
        return;
    }
    const LabelLook look = labelLook(*widget);
    if (!look.any)
        return;
    setKindFont(*widget, look.points, look.weight);
    // setColor() without a group changes the active, inactive and disabled colours alike, so a
    // label with a colour of its own keeps it when disabled. The other roles come from the
    // widget's current palette.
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
    // Without a surface the call falls through to the base style, like every other element.
    if (element == PE_Widget)
        if (const Surface* surface = surfaceOf(widget)) {
            drawSurface(*painter, option->rect, option->palette, *surface);
            return;
        }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ProgramProxyStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if ((element == CE_CheckBox || element == CE_RadioButton) && button && drawsCheckBox(widget)) {
        drawCheckBox(*button, *painter, *widget);
        return;
    }
    // The base style also draws a button whose option has another type, since the code below needs
    // the text and state from a QStyleOptionButton.
    if (element != CE_PushButton || !button || !drawsPushButton(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const PushButtonLook look = lookOf(*option, *widget);
    drawBox(*painter, option->rect, look.fill, look.line, look.lineWidths, look.radius);
    // The option belongs to the caller and is const, so the smaller rectangle and the text colour
    // go into a copy, which is what the label is drawn from.
    QStyleOptionButton label(*button);
    label.rect = option->rect.marginsRemoved(look.box());
    label.palette.setColor(QPalette::ButtonText, look.text);
    painter->save();
    // The font is changed only on the painter and undone by restore(), so a weight or underline
    // that depends on the state never reaches the widget's own font or its size hint.
    if (look.weight || look.underline) {
        QFont font = painter->font();
        if (look.weight)
            font.setWeight(static_cast<QFont::Weight>(look.weight));
        font.setUnderline(look.underline);
        painter->setFont(font);
    }
    // The base style's label is centred, so text aligned to the left is drawn here directly. The
    // flags handle the mnemonic: "&Save" shows as Save, with the S underlined only if the style
    // hint asks for it.
    if (look.alignLeft) {
        int flags = Qt::TextShowMnemonic | Qt::AlignVCenter | Qt::AlignLeft;
        if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget))
            flags |= Qt::TextHideMnemonic;
        proxy()->drawItemText(painter, label.rect, flags, label.palette, button->state & State_Enabled, button->text,
                              QPalette::ButtonText);
    } else {
        QProxyStyle::drawControl(CE_PushButtonLabel, &label, painter, widget);
    }
    painter->restore();
}

// Works from back to front: the box behind the whole control, the indicator or a chevron in its
// place, then the label. Radio buttons that drawsCheckBox() accepts come through here as well.
void ProgramProxyStyle::drawCheckBox(const QStyleOptionButton& option, QPainter& painter, const QWidget& widget) const
{
    const CheckBoxLook look = checkBoxLook(widget, option.state, option.palette);
    const CheckBoxParts parts = checkBoxParts(option, widget);
    drawBox(painter, option.rect, look.fill, look.line, {1, 1, 1, 1}, 4);
    // A look that names a chevron file gets that icon in the indicator's rectangle, and none of
    // the indicator's fill or line.
    if (look.chevron.isEmpty()) {
        const int line = look.indicatorLine;
        drawBox(painter, parts.indicator, look.indicatorFill, look.indicatorLineColour, {line, line, line, line},
                look.indicatorRadius);
    } else {
        chevronIcon(look.chevron).paint(&painter, parts.indicator, Qt::AlignCenter);
    }
    QStyleOptionButton label(option);
    label.rect = parts.text;
    label.palette.setColor(QPalette::WindowText, look.text);
    // Only the label goes to the base style, with the text rectangle already worked out. Handing
    // on the whole element would draw the base style's indicator as well.
    QProxyStyle::drawControl(qobject_cast<const QRadioButton*>(&widget) ? CE_RadioButtonLabel : CE_CheckBoxLabel,
                             &label, &painter, &widget);
}

// Each file's icon is created on first use and kept under its name, so later paints do not build
// it again.
const QIcon& ProgramProxyStyle::chevronIcon(const QString& file) const
{
    auto found = chevrons_.find(file);
    if (found == chevrons_.end())
        found = chevrons_.emplace(file, QIcon(file)).first;
    return found->second;
}

QSize ProgramProxyStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                          const QWidget* widget) const
{
    if ((type == CT_CheckBox || type == CT_RadioButton) && drawsCheckBox(widget)) {
        const CheckBoxLook look = checkBoxLook(*widget, option->state, option->palette);
        const QMargins box = look.box();
        // The indicator and spacing add to the width, while the height is the larger of text and
        // indicator. A text of 100 by 16 with an 18 by 18 indicator, spacing 8 and margins of 6
        // gives 138 by 30.
        QSize size = contents + QSize(look.indicatorBox().width() + look.spacing, 0);
        size.setHeight(std::max(size.height(), look.indicatorBox().height()));
        return size + QSize(box.left() + box.right(), box.top() + box.bottom());
    }
    if (type != CT_PushButton || !drawsPushButton(widget))
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    const PushButtonLook look = lookOf(*option, *widget);
    const QMargins box = look.box();
    // The minimum applies to the contents before the margins are added, as in setButtonSizes().
    // Contents of 40 by 16 with a minimum of 60 by 20 and margins of 10 at the sides and 5 above
    // and below give 80 by 30.
    return contents.expandedTo(QSize(look.minWidth, look.minHeight)) +
           QSize(box.left() + box.right(), box.top() + box.bottom());
}

// Tells layouts and widgets where the parts drawn above lie. Elements not handled here, including
// the other ones of a check box, get the base style's answer.
QRect ProgramProxyStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if ((element == SE_PushButtonContents || element == SE_PushButtonFocusRect) && drawsPushButton(widget))
        return option->rect.marginsRemoved(lookOf(*option, *widget).box());
    if (drawsCheckBox(widget)) {
        switch (element) {
        case SE_CheckBoxIndicator:
        case SE_RadioButtonIndicator:
            return checkBoxParts(*option, *widget).indicator;
        case SE_CheckBoxContents:
        case SE_RadioButtonContents:
            return checkBoxParts(*option, *widget).text;
        default:
            break;
        }
    }
    QRect rect = QProxyStyle::subElementRect(element, option, widget);
    // A QFrame takes its contents rectangle from this element, so reducing it here is what keeps
    // text and child layouts off the lines.
    if (element != SE_ShapedFrameContents || !widget)
        return rect;
    // A label with any known kind uses that look's room, even when it is zero, and the room of a
    // surface is not consulted. A badge therefore gets its 13 and 4 pixels from the text table, as
    // kBadge itself has none.
    if (const LabelLook look = labelLook(*widget); look.any)
        return rect.marginsRemoved(look.room);
    if (const Surface* surface = surfaceOf(widget))
        return rect.marginsRemoved(surface->room);
    return rect;
}

} // namespace kestrova::ui
