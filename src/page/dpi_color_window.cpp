/*
 * Runs a modal colour dialog in which presets, a palette and three typed components all change one
 * ColourDialogState, from which the other controls are then refreshed. ask() places the dialog,
 * runs it and hands back the state's colour. initWindow() has to bind the controls before
 * notifications arrive, since the handlers work through those members. notify() turns a control's
 * event into an action and either closes the dialog or updates the state.
 */
#include "page/dpi_color_window.h"

#include "common/digit_filters.h"
#include "page/colour_dialog_bindings.h"
#include "page/screen_geometry.h"
#include "ui/modal_run.h"

namespace kestrova {

namespace {

// QRect::right() is the last pixel inside: for left 10 and width 100 it gives 109, while the edge
// passed on here is 110. Hence the sums instead of right() and bottom().
ScreenRect screenRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

} // namespace

CDpiColorWnd::CDpiColorWnd(ui::ResourceManager& resources, Argb current, QPoint anchor)
    : WindowImplBase(resources), state_(current), anchor_(anchor)
{
}

std::optional<Argb> CDpiColorWnd::ask(ui::WindowImplBase& owner, const ui::Control& button, Argb current)
{
    const WindowPlacement place = colourDialogPlacement(screenRect(owner.windowRect()), screenRect(button.rectInWindow()));
    CDpiColorWnd dialog(owner.resources(), current, QPoint(place.x, place.y));
    // Every result other than kColourConfirmed counts as no answer, so a dialog that failed to run
    // is treated like a cancelled one.
    if (ui::runModal(dialog, owner, ui::WindowStyle::Tool, ui::Placement::AsPlaced) != kColourConfirmed)
        return std::nullopt;
    return dialog.currentColor();
}

void CDpiColorWnd::initWindow()
{
    setWindowRect(QRect(anchor_, QSize(kColourDialogWidth, kColourDialogHeight)));

    ui::PaintManager& pm = paintManager();
    confirm_ = pm.find<ui::Button>("confirm_btn");
    cancel_ = pm.find<ui::Button>("cancel_btn");
    swatch_ = pm.findControl("color_show_control");
    palette_ = pm.find<ui::ColorPalette>(kColourPaletteControl);
    red_ = pm.find<ui::Edit>("r_edit");
    green_ = pm.find<ui::Edit>("g_edit");
    blue_ = pm.find<ui::Edit>("b_edit");
    // The swatches take their colours from the same table the clicks read, so the two cannot
    // disagree whatever the skin says.
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        // The skin counts from 1 and the array from 0: presets_[0] is "mouse_dpi_color_1". A
        // change of kColourPresetCount needs matching names in the skin.
        const std::string name = "mouse_dpi_color_" + std::to_string(i + 1);
        presets_[i] = pm.find<ui::Button>(name);
        presets_[i].setBkColor(colourPresets()[i]);
    }

    palette_.setSelectedColor(state_.current());
    showComponents();
}

void CDpiColorWnd::notify(const ui::Notification& n)
{
    const std::optional<ColourDialogAction> action = colourDialogAction(n.kind, n.sender);
    if (!action)
        return;
    switch (action->event) {
    case ColourDialogEvent::Confirm: close(kColourConfirmed); break;
    case ColourDialogEvent::Cancel: close(kColourCancelled); break;
    case ColourDialogEvent::PickPreset:
        // When the state does not take the preset, the palette and the edits stay as they are.
        if (state_.pickPreset(action->preset)) {
            palette_.setSelectedColor(state_.current());
            showComponents();
        }
        break;
    case ColourDialogEvent::PaletteChanged:
        state_.paletteChanged(palette_.selectedColor());
        showComponents();
        break;
    case ColourDialogEvent::EditComponent: onComponentEdited(action->component, editOf(action->component)); break;
    }
}

void CDpiColorWnd::onComponentEdited(ColourComponent component, ui::Edit& edit)
{
    const std::u16string typed = edit.text().toStdU16String();
    const FilteredText digits = DigitsOnlyFilter(typed);
    // The edit is rewritten only when the filter changed something, so ordinary typing keeps the
    // caret where the user put it. After a rewrite the caret goes to the end, where typing
    // continues.
    if (digits.changed) {
        edit.setText(QString::fromStdU16String(digits.text));
        edit.moveCaretToEnd();
    }
    // The state is given the filtered text, not the raw one. If it answers with a text of its own,
    // that replaces what the edit shows.
    if (const auto held = state_.componentEdited(component, digits.text)) {
        edit.setText(QString::fromStdU16String(*held));
        edit.moveCaretToEnd();
    }
    // Only the edited component changed: the other two edits keep what the user sees there.
    palette_.setSelectedColor(state_.current());
    showCurrent();
}

void CDpiColorWnd::showCurrent() { swatch_.setBkColor(state_.current()); }

// The three edits and the swatch; the palette is left to the caller, so that a pick on the
// palette is not moved by the rounding of its own colour.
void CDpiColorWnd::showComponents()
{
    for (const ColourComponent c : {ColourComponent::Red, ColourComponent::Green, ColourComponent::Blue})
        editOf(c).setText(QString::fromStdU16String(state_.componentText(c)));
    showCurrent();
}

ui::Edit& CDpiColorWnd::editOf(ColourComponent component)
{
    switch (component) {
    case ColourComponent::Red:
        return red_;
    case ColourComponent::Green:
        return green_;
    // Blue leaves the switch and shares the final return, which gives the function a result on
    // every path. A component added to the enum would also end up at blue_ until it gets its own
    // case.
    case ColourComponent::Blue:
        break;
    }
    return blue_;
}

} // namespace kestrova
