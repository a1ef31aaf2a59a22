#pragma once
// The page's terms mapped to the skin's controls: the one place that names the controls the
// protocol, connection and page-state code reaches.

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
    void showLink(MouseLink link, bool up) override;
    void updateModeVisibility() override;
    void showSettingsAccess(SettingsAccess access) override;
    void showBusy(WorkerJob job, bool busy) override;
    void showDeviceTab(DeviceTab tab) override;
    void showDeviceArea(bool mouseConnected) override;
    void refreshView() override;
    void applyEnded(const ApplyResult& result) override { controls_.applyEnded(result); }
    // The window shows nothing for a read-back: the refreshed page is its result.
    void readBackEnded(const ReadBackResult&) override {}

private:
    PageControls& controls_;
};

} // namespace kestrova
