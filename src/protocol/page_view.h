#pragma once
// What the connection and protocol code asks of the device page's controls. The window
// implements it by queueing each call to the UI thread, so it may be called from any thread;
// tests implement it with a recording fake.

#include <string>
#include <string_view>

#include "protocol/job_results.h"

namespace kestrova {

class PageView {
public:
    virtual ~PageView() = default;

    // Selects an option (radio button) by control name without sending its notification.
    virtual void selectOptionSilently(std::string_view controlName) = 0;
    // Selects a combo box item by index without sending its notification.
    virtual void selectComboItemSilently(std::string_view controlName, int index) = 0;
    virtual void setControlVisible(std::string_view controlName, bool visible) = 0;
    // resourceKey true: text is a language key, re-translated on a language change;
    // false: text is shown as it is.
    virtual void setControlText(std::string_view controlName, const std::u16string& text, bool resourceKey) = 0;
    virtual void setProgressValue(std::string_view controlName, int value) = 0;

    // The main window's device area: shows page `page` of a tab layout; deselects an option,
    // sending its notification (nothing when it is not selected).
    virtual void selectTabPage(std::string_view tabLayoutName, int page) = 0;
    virtual void deselectOption(std::string_view controlName) = 0;

    // Whole-page refreshes of the device page.
    virtual void refreshView() = 0;
    virtual void updateModeVisibility() = 0;
    virtual void updateLightingSections() = 0;

    // An apply or a read-back has ended, with what it did. Over Bluetooth a read-back ends when
    // the mouse's reply arrives.
    virtual void applyEnded(const ApplyResult& result) = 0;
    virtual void readBackEnded(const ReadBackResult& result) = 0;
};

// A page that shows nothing: for faces without a window, which override what they watch.
class NullPageView : public PageView {
public:
    void selectOptionSilently(std::string_view) override {}
    void selectComboItemSilently(std::string_view, int) override {}
    void setControlVisible(std::string_view, bool) override {}
    void setControlText(std::string_view, const std::u16string&, bool) override {}
    void setProgressValue(std::string_view, int) override {}
    void selectTabPage(std::string_view, int) override {}
    void deselectOption(std::string_view) override {}
    void refreshView() override {}
    void updateModeVisibility() override {}
    void updateLightingSections() override {}
    void applyEnded(const ApplyResult&) override {}
    void readBackEnded(const ReadBackResult&) override {}
};

} // namespace kestrova
