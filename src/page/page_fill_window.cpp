/*
 * Writes a profile record into the device page's controls. pageRefresh first turns the record into
 * lists of control names and values, which are then applied list by list; the button labels follow
 * from the record itself. refreshButtonText can also run alone when a single binding changes.
 * Options, the combo and check boxes are set with Notify::No, so filling the page is not taken for
 * user edits.
 */
#include "page/page_fill_window.h"

#include <string>

#include "macros/key_names.h"
#include "page/page_refresh.h"
#include "protocol/button_functions.h"
#include "ui/controls.h"
#include "ui/paint_manager.h"

namespace kestrova {

void fillPageControls(ui::PaintManager& controls, const ProfileConfig& record, TextLookup& texts,
                      const KeyboardLayout& layout)
{
    const PageRefresh shown = pageRefresh(record, texts);
    for (const std::string& name : shown.options)
        controls.find<ui::Option>(name).select(ui::Notify::No);
    for (const ControlValue& slider : shown.sliders)
        controls.find<ui::Slider>(slider.name).setValue(slider.value);
    controls.find<ui::Combo>(shown.combo.name).select(shown.combo.value, ui::Notify::No);
    for (const ControlText& text : shown.texts) {
        ui::Control control = controls.findControl(text.name);
        // These texts are already in the current language, so the control must not look them up as
        // keys.
        control.setResourceText(false);
        control.setText(text.text);
    }
    for (const ControlColour& swatch : shown.backgrounds)
        controls.findControl(swatch.name).setBkColor(swatch.colour);
    for (const auto& [name, checked] : shown.checks)
        controls.find<ui::CheckBox>(name).setChecked(checked, ui::Notify::No);
    for (std::size_t button = 0; button < kPageButtonCount; ++button)
        refreshButtonText(controls, record, button, texts, layout);
}

void refreshButtonText(ui::PaintManager& controls, const ProfileConfig& record, std::size_t button,
                       TextLookup& texts, const KeyboardLayout& layout)
{
    if (button >= kPageButtonCount)
        return;
    const KeyNameLookup keyName = [&](std::uint8_t key) { return UsageToKeyName(key, layout, texts); };
    // button counts from 0, slots and control names from 1: button 0 reads slot 1 and labels
    // "ms_5_btn_key_1".
    const ButtonLabel label = buttonLabel(buttonSlot(record, button + 1), texts, keyName);
    ui::Control control = controls.findControl("ms_5_btn_key_" + std::to_string(button + 1));
    control.setResourceText(label.resourceText);
    if (label.resourceText)
        control.setText(QString::fromStdString(label.textKey));
    else
        control.setText(label.text);
}

} // namespace kestrova
