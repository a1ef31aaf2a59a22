/*
 * Works out a push button's colours, lines, padding and sizes from its state, its class words and
 * the palette, without painting anything. pushButtonLook starts from palette colours and lets
 * later blocks overwrite earlier ones: plain states, then kinds, then kinds in a state, and last
 * the place the button sits in. The order of the blocks is therefore part of the result, and
 * moving one can change which rule wins.
 */
#include "ui/push_button_look.h"

#include <QPalette>
#include <QPushButton>

#include "ui/program_colours.h"

namespace kestrova::ui {

namespace {

using namespace colour;

constexpr int kDemiBold = 600;
constexpr int kNormal = 400;

bool hasKind(const QStringList& kinds, const char* kind) { return kinds.contains(QLatin1String(kind)); }

// Walks up from the parent, so the widget's own name does not count, while an ancestor at any
// depth does.
bool inside(const QWidget& widget, const char* name)
{
    for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget())
        if (w->objectName() == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// A null pointer or a widget that is no QPushButton fails the cast and gives false. The class
// property is compared word by word, so only the whole word swatch rules a button out.
bool drawsPushButton(const QWidget* button)
{
    return qobject_cast<const QPushButton*>(button) &&
           !button->property("class").toString().split(QLatin1Char(' ')).contains(QLatin1String("swatch"));
}

PushButtonLook pushButtonLook(const QWidget& button, QStyle::State state, bool isDefault, const QPalette& palette)
{
    const QStringList kinds = button.property("class").toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool enabled = state & QStyle::State_Enabled;
    // Hover counts only on an enabled button, so no hover rule below can undo the disabled
    // colours.
    const bool hover = enabled && (state & QStyle::State_MouseOver);
    const bool pressed = state & QStyle::State_Sunken;
    const bool checked = state & QStyle::State_On;
    const bool focus = state & QStyle::State_HasFocus;
    const bool primary = hasKind(kinds, "primary");
    const bool titleButton = hasKind(kinds, "title-button");
    const bool link = hasKind(kinds, "link");
    const bool deviceTab = hasKind(kinds, "device-tab");
    const bool segment = hasKind(kinds, "segment");
    const bool keyFunction = hasKind(kinds, "key-function");
    const bool fixed = hasKind(kinds, "fixed");
    const QColor transparent(Qt::transparent);

    PushButtonLook look;
    look.fill = palette.color(QPalette::Button);
    look.line = palette.color(QPalette::Light);
    look.text = palette.color(QPalette::ButtonText);

    // The states, then the kinds: a kind says more than a state alone.
    if (hover) {
        look.fill = QColor(kHover);
        look.line = QColor(kHoverLine);
    }
    if (pressed)
        look.fill = QColor(kPressed);
    if (!enabled) {
        look.text = QColor(kDisabledText);
        look.fill = palette.color(QPalette::Base);
    }
    if (focus)
        look.line = QColor(kAccentHover);
    if (isDefault)
        look.line = QColor(kAccent);
    // This replaces the focus and default lines set above, which is why a primary button with
    // focus gets a line of its own further down.
    if (primary) {
        look.fill = look.line = QColor(kAccent);
        look.text = QColor(kOnAccent);
        look.weight = kDemiBold;
    }
    if (titleButton) {
        look.fill = look.line = transparent;
        look.radius = 4;
        look.padding = {};
        look.minWidth = look.maxWidth = 32;
        look.minHeight = look.maxHeight = 28;
        look.points = 12;
    }
    if (link) {
        look.fill = look.line = transparent;
        look.text = palette.color(QPalette::Link);
        look.padding = {6, 4, 6, 4};
    }
    if (deviceTab) {
        look.fill = look.line = transparent;
        // The order is left, top, right, bottom: only a two-pixel line below the tab is left, and
        // the checked state colours it.
        look.lineWidths = {0, 0, 0, 2};
        look.radius = 0;
        look.text = QColor(kQuietText);
    }
    if (segment) {
        look.minWidth = 44;
        look.padding = {10, 5, 10, 5};
    }
    if (keyFunction) {
        look.alignLeft = true;
        look.minWidth = 80;
        look.padding = {8, 6, 8, 6};
    }
    if (fixed) {
        look.fill = QColor(kBar);
        look.text = QColor(kQuietText);
    }

    // A kind in a state.
    if (primary && hover)
        look.fill = look.line = QColor(kAccentHover);
    if (primary && pressed)
        look.fill = QColor(kAccentPressed);
    if (primary && focus)
        look.line = palette.color(QPalette::WindowText);
    // Settings that cannot be written over the link that is up (a 4 kHz receiver alone).
    if (primary && !enabled) {
        // Takes back the colours and the weight that the primary block set, and the focus line
        // too.
        look.fill = palette.color(QPalette::Base);
        look.line = palette.color(QPalette::Light);
        look.text = QColor(kDisabledText);
        look.weight = kNormal;
    }
    if (titleButton && hover)
        look.fill = QColor(0x2b303a);
    if (titleButton && focus)
        look.line = QColor(kAccentHover);
    // Comes after the title-button hover so that its fill wins on a button with both kinds.
    if (hasKind(kinds, "close") && hover) {
        look.fill = QColor(0xb8404a);
        look.text = palette.color(QPalette::BrightText);
    }
    if (link && hover)
        look.underline = true;
    if (link && focus)
        look.line = QColor(kAccentHover);
    if (deviceTab && (hover || checked))
        look.text = palette.color(QPalette::ButtonText);
    if (deviceTab && checked)
        look.line = QColor(kAccent);
    // The choice made is shown by its fill alone: a bolder font would need more room than the
    // button was laid out with, and a long word ("Kapalı") would be cut when chosen.
    if (segment && checked) {
        look.fill = look.line = QColor(kAccent);
        look.text = QColor(kOnAccent);
    }
    if (keyFunction && button.property("open").toBool()) {
        look.fill = QColor(kAccentGround);
        look.line = QColor(kAccent);
    }
    // Buttons 13 to 18 show their function but open no menu.
    if (fixed) {
        // Set a second time because an open key-function button has just changed the fill; the
        // accent line from that rule stays.
        look.fill = QColor(kBar);
        look.text = QColor(kQuietText);
    }
    if (segment && checked && hover)
        look.fill = QColor(kAccentHover);
    if (segment && checked && !enabled) {
        look.fill = QColor(0x2a4744);
        look.line = QColor(kAccentLine);
        look.text = QColor(0xc9d2dc);
    }
    // The stage numbers are narrow, so that the sliders get the room.
    if (segment && inside(button, "ms_5_ver_dpi")) {
        // Replaces the segment's 44 and 10: with one-pixel lines the least outer width falls from
        // 44 + 20 + 2 = 66 to 18 + 16 + 2 = 36.
        look.minWidth = 18;
        look.padding = {8, 5, 8, 5};
    }
    return look;
}

} // namespace kestrova::ui
