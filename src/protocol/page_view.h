#pragma once
// What the protocol, connection and page-state code shows on the device page, in the page's own
// terms: a stage, a polling rate, the battery, a link, a running job. Only the page maps these to
// the skin's controls (page/page_control_view.h). The window queues every call to the UI
// thread, so any thread may call; tests record the calls.

#include "common/link.h"
#include "common/messages.h"

#include "protocol/job_results.h"

namespace kestrova {

// The main window's device tabs: the mouse's own (the 2.4 GHz and 4 kHz B receivers and every
// other link) and the 4 kHz A receiver's.
enum class DeviceTab { Mouse, Receiver4kA };

// Whether the settings on the page can reach the mouse over the links that are up. A 4 kHz
// receiver carries status packets and read-backs but no settings reports.
enum class SettingsAccess { Writable, ReadOnly };

class PageView {
public:
    virtual ~PageView() = default;

    // The DPI stage the mouse is on (from 0), the polling rate options (their indices) and the
    // lighting mode with the sections that go with it, as the mouse reported them.
    virtual void showStage(int stage) = 0;
    virtual void showPolling(int rate) = 0;
    virtual void showHighSpeedPolling(int rate) = 0;
    virtual void showLightMode(int mode) = 0;

    // The battery gauge (0 to 100) and its label: a level in percent, "charging", or nothing.
    virtual void showBattery(int progress) = 0;
    virtual void showBatteryLevel(int percent) = 0;
    virtual void showCharging() = 0;
    virtual void clearBatteryLabel() = 0;

    // A link's icon on or off (both 4 kHz families share one icon), and the sections that
    // depend on which links are up.
    virtual void showLink(Link link, bool up) = 0;
    virtual void updateModeVisibility() = 0;
    // The settings controls editable, or read-only with a hint on how to change them.
    virtual void showSettingsAccess(SettingsAccess access) = 0;

    // A job is running (the page shows it busy) or has ended.
    virtual void showBusy(WorkerJob job, bool busy) = 0;

    // A device tab's button becomes visible; the device area shows the mouse's page (selected)
    // while any link is up and the empty page otherwise.
    virtual void showDeviceTab(DeviceTab tab) = 0;
    virtual void showDeviceArea(bool mouseConnected) = 0;

    // The whole page from the record, after a read-back or a language change.
    virtual void refreshView() = 0;

    // An apply or a read-back has ended, with what it did. Over Bluetooth a read-back ends when
    // the mouse's reply arrives.
    virtual void applyEnded(const ApplyResult& result) = 0;
    virtual void readBackEnded(const ReadBackResult& result) = 0;

protected:
    PageView() = default;
    PageView(const PageView&) = default;
    PageView& operator=(const PageView&) = default;
};

// A page that shows nothing: for faces without a window, which override what they watch.
class NullPageView : public PageView {
public:
    void showStage(int) override {}
    void showPolling(int) override {}
    void showHighSpeedPolling(int) override {}
    void showLightMode(int) override {}
    void showBattery(int) override {}
    void showBatteryLevel(int) override {}
    void showCharging() override {}
    void clearBatteryLabel() override {}
    void showLink(Link, bool) override {}
    void updateModeVisibility() override {}
    void showSettingsAccess(SettingsAccess) override {}
    void showBusy(WorkerJob, bool) override {}
    void showDeviceTab(DeviceTab) override {}
    void showDeviceArea(bool) override {}
    void refreshView() override {}
    void applyEnded(const ApplyResult&) override {}
    void readBackEnded(const ReadBackResult&) override {}
};

} // namespace kestrova
