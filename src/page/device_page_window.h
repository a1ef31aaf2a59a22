#pragma once
// The device page as the main window reaches it: the notifications of the controls under the
// virtual window "MS_5_Page", the whole-page refreshes, the commands of the button-assignment
// menu and the page's own timers. Until the page's controls exist, PlaceholderDevicePage stands
// in and does nothing.

#include <string_view>

#include "common/messages.h"
#include "protocol/job_results.h"
#include "ui/notification.h"

namespace kestrova {

inline constexpr const char* kDevicePageVirtualWindow = "MS_5_Page";

// The page's own refreshes, which compose the whole page from the record.
class PageRefreshTarget {
public:
    virtual ~PageRefreshTarget() = default;
    virtual void refreshView() = 0;
    virtual void updateModeVisibility() = 0;
    virtual void updateLightingSections() = 0;
    // An apply that did not reach the mouse gets a message; a read-back shows none.
    virtual void applyEnded(const ApplyResult& result) = 0;

protected:
    PageRefreshTarget() = default;
    PageRefreshTarget(const PageRefreshTarget&) = default;
    PageRefreshTarget& operator=(const PageRefreshTarget&) = default;
};

class DevicePageHooks : public ui::NotifyPump, public PageRefreshTarget {
public:
    // A chosen item of the assignment menu whose name belongs to the page ("ms_5_copy").
    virtual void onMenuCommand(std::string_view itemName) = 0;
    // A timer of the runtime that the page's protocol side did not take (the deferred apply, the
    // settings scroll).
    virtual void onTimer(TimerId id) = 0;
};

class PlaceholderDevicePage final : public DevicePageHooks {
public:
    void notify(const ui::Notification&) override {}
    void refreshView() override {}
    void updateModeVisibility() override {}
    void updateLightingSections() override {}
    void applyEnded(const ApplyResult&) override {}
    void onMenuCommand(std::string_view) override {}
    void onTimer(TimerId) override {}
};

} // namespace kestrova
