/*
 * Turns page requests into direct calls on controls, which are looked up by name anew for each
 * request rather than cached. The whole-page requests bypass the controls and are handed to the
 * page object. Both references are borrowed, so the paint manager and the page must outlive this
 * object.
 */
#include "shell/window_page_controls.h"

#include <QString>

#include "page/device_page_window.h"
#include "ui/controls.h"
#include "ui/paint_manager.h"

namespace kestrova {

using ui::Notify;

void WindowPageControls::selectOptionSilently(std::string_view controlName)
{
    controls_.find<ui::Option>(controlName).select(Notify::No);
}

void WindowPageControls::selectComboItemSilently(std::string_view controlName, int index)
{
    controls_.find<ui::Combo>(controlName).select(index, Notify::No);
}

void WindowPageControls::setControlVisible(std::string_view controlName, bool visible)
{
    controls_.findControl(controlName).setVisible(visible);
}

void WindowPageControls::setControlEnabled(std::string_view controlName, bool enabled)
{
    controls_.findControl(controlName).setEnabled(enabled);
}

void WindowPageControls::setControlText(std::string_view controlName, const std::u16string& text, bool resourceKey)
{
    ui::Control control = controls_.findControl(controlName);
    // Passed on with each text, so that a literal text does not inherit the key setting of an
    // earlier call.
    control.setResourceText(resourceKey);
    control.setText(text);
}

void WindowPageControls::setProgressValue(std::string_view controlName, int value)
{
    // A bar or a ring, whichever the skin made it.
    const ui::Control control = controls_.findControl(controlName);
    // The value goes to both typed views of the one control, without asking which kind it is.
    ui::Progress(control).setValue(value);
    ui::ProgressRing(control).setValue(value);
}

void WindowPageControls::setControlState(std::string_view controlName, std::string_view state)
{
    // A string view need not end in a zero byte, so its length goes along with the pointer.
    controls_.findControl(controlName).setStyleState(QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size())));
}

void WindowPageControls::selectTabPage(std::string_view tabLayoutName, int page)
{
    controls_.find<ui::TabLayout>(tabLayoutName).selectPage(page);
}

void WindowPageControls::deselectOption(std::string_view controlName)
{
    // Unlike the two silent selections above, this one passes Notify::Yes.
    controls_.find<ui::Option>(controlName).setSelected(false, Notify::Yes);
}

void WindowPageControls::refreshView() { page_.refreshView(); }

void WindowPageControls::updateModeVisibility() { page_.updateModeVisibility(); }

void WindowPageControls::updateLightingSections() { page_.updateLightingSections(); }

void WindowPageControls::applyEnded(const ApplyResult& result) { page_.applyEnded(result); }

} // namespace kestrova
