#pragma once
// The page's terms mapped to the skin's controls: the one place that names the controls the
// protocol, connection and page-state code reaches.

#include <functional>

#include "page/page_controls.h"
#include "protocol/page_view.h"

namespace kestrova {

class PageControlView : public PageView {
public:
    // controls must outlive the view.
    explicit PageControlView(PageControls& controls) : controls_(controls) {}

    void showStage(int stage) override;
    void showPolling(int rate) override;
    void showHighSpeedPolling(int rate) override;
    void showLightMode(int mode) override;
    void showBattery(int progress) override;
    void showBatteryLevel(int percent) override;
    void showCharging() override;
    void clearBatteryLabel() override;
    void showLink(Link link, bool up) override;
    void updateModeVisibility() override;
    void showSettingsAccess(SettingsAccess access) override;
    void showBusy(WorkerJob job, bool busy) override;
    void showDeviceTab(DeviceTab tab) override;
    void showDeviceArea(bool mouseConnected) override;
    void refreshView() override;
    void applyEnded(const ApplyResult& result) override
    {
        if (applyObserver_)
            applyObserver_(result);
        controls_.applyEnded(result);
    }
    // The window shows nothing for a read-back: the refreshed page is its result.
    void readBackEnded(const ReadBackResult& result) override
    {
        if (readBackObserver_)
            readBackObserver_(result);
    }

    // Told every job's end as well, on the thread that ended it (the worker, or the Bluetooth
    // thread for a read-back's reply). Set before the runtime starts.
    void setJobObservers(std::function<void(const ApplyResult&)> applied,
                         std::function<void(const ReadBackResult&)> readBack)
    {
        applyObserver_ = std::move(applied);
        readBackObserver_ = std::move(readBack);
    }

private:
    PageControls& controls_;
    std::function<void(const ApplyResult&)> applyObserver_;
    std::function<void(const ReadBackResult&)> readBackObserver_;
};

} // namespace kestrova
