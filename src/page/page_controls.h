#pragma once
// The device page's and the main window's controls by their skin names, as PageControlView
// drives them. The runtime implements it by queueing each call to the UI thread, so it may be
// called from any thread.

#include <string>
#include <string_view>

#include "protocol/job_results.h"

namespace kestrova {

class PageControls {
public:
    virtual ~PageControls() = default;

    // Selects an option (radio button) by control name without sending its notification.
    virtual void selectOptionSilently(std::string_view controlName) = 0;
    // Selects a combo box item by index without sending its notification.
    virtual void selectComboItemSilently(std::string_view controlName, int index) = 0;
    virtual void setControlVisible(std::string_view controlName, bool visible) = 0;
    // A disabled control still shows its value but takes no input.
    virtual void setControlEnabled(std::string_view controlName, bool enabled) = 0;
    // resourceKey true: text is a language key, re-translated on a language change;
    // false: text is shown as it is.
    virtual void setControlText(std::string_view controlName, const std::u16string& text, bool resourceKey) = 0;
    virtual void setProgressValue(std::string_view controlName, int value) = 0;
    // A look the style sheet gives the control ("low", "critical"; empty for its own).
    virtual void setControlState(std::string_view controlName, std::string_view state) = 0;

    // The main window's device area: shows page `page` of a tab layout; deselects an option,
    // sending its notification (nothing when it is not selected).
    virtual void selectTabPage(std::string_view tabLayoutName, int page) = 0;
    virtual void deselectOption(std::string_view controlName) = 0;

    // Whole-page refreshes of the device page.
    virtual void refreshView() = 0;
    virtual void updateModeVisibility() = 0;
    virtual void updateLightingSections() = 0;
    // An apply has ended: the page says so when it did not reach the mouse.
    virtual void applyEnded(const ApplyResult& result) = 0;

protected:
    PageControls() = default;
    PageControls(const PageControls&) = default;
    PageControls& operator=(const PageControls&) = default;
};

} // namespace kestrova
