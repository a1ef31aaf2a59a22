/*
 * Turns device values, link states and job states into calls on the PageControls reference,
 * picking the control name for each. Numbered options get their name from a prefix plus a number;
 * links, jobs and tabs choose among fixed names. The view keeps no copy of what it last showed, so
 * each call goes straight through and the latest one decides what stays on the page. Option and
 * combo selections use the silent calls, so a value shown here does not come back as a user's
 * edit.
 */
#include "page/page_control_view.h"

#include <string>

#include "page/battery_marks.h"
#include "page/settings_access.h"
#include "common/unicode_text.h"
#include "page/control_number.h"

namespace kestrova {

namespace {

namespace control {
constexpr const char* kStagePrefix = "ms_5_option_dpi_step_";
constexpr const char* kPollingPrefix = "ms_5_btn_prate_";
constexpr const char* kHighSpeedPollingPrefix = "ms_5_btn_prate_hs_";
constexpr const char* kLightCombo = "ms_5_combo_light";
constexpr const char* kPowerProgress = "ms_5_progress_power";
constexpr const char* kPowerLabel = "ms_5_label_power";
constexpr const char* kWired = "ms_5_wired";
constexpr const char* kWireless = "ms_5_wireless";
constexpr const char* kWireless4kA = "ms_5_wireless_4k";
constexpr const char* kWireless4kB = "ms_5_wireless_4k_b";
constexpr const char* kBle = "ms_5_BLE";
constexpr const char* kApplyRing = "apply_ring";
constexpr const char* kQueryRing = "query_ring";
constexpr const char* kMouseTab = "option_device_5";
constexpr const char* k4kATab = "option_device_6";
constexpr const char* kDeviceTabLayout = "device_tab_switch";
} // namespace control

// The device area's pages: the mouse's, and the one shown without a mouse.
constexpr int kMouseTabPage = 5;
constexpr int kNoMouseTabPage = 0;

// A language key rather than display text: it has to go to setControlText with resourceKey true,
// as showCharging does.
constexpr const char16_t* kChargingTextKey = u"charging_text";

std::u16string percentText(int level)
{
    return decimalText(level) + u'%';
}

const char* linkIcon(Link link)
{
    switch (link) {
    case Link::Cable: return control::kWired;
    case Link::Receiver24: return control::kWireless;
    case Link::Receiver4kA: return control::kWireless4kA;
    case Link::Receiver4kB: return control::kWireless4kB;
    case Link::Bluetooth: return control::kBle;
    }
    // Reached only for a value outside the cases above, which then gets the cable icon.
    return control::kWired;
}

} // namespace

// Option controls are numbered from 1.
void PageControlView::showStage(int stage) { controls_.selectOptionSilently(numbered(control::kStagePrefix, stage + 1)); }

// rate is a zero-based index, not a frequency: 0 selects option 1. The range is not checked here.
void PageControlView::showPolling(int rate) { controls_.selectOptionSilently(numbered(control::kPollingPrefix, rate + 1)); }

void PageControlView::showHighSpeedPolling(int rate)
{
    controls_.selectOptionSilently(numbered(control::kHighSpeedPollingPrefix, rate + 1));
}

void PageControlView::showLightMode(int mode)
{
    controls_.selectComboItemSilently(control::kLightCombo, mode);
    // The silent selection sends no notification that could update the sections, so they are
    // brought in line with the new mode here.
    controls_.updateLightingSections();
}

void PageControlView::showBattery(int progress) { controls_.setProgressValue(control::kPowerProgress, progress); }

void PageControlView::showBatteryLevel(int percent)
{
    controls_.setControlText(control::kPowerLabel, percentText(percent), false);
    // Both bounds are inclusive, and critical is tested first so that it wins where a level meets
    // both. Above both, the empty state gives the bar its own look back.
    controls_.setControlState(control::kPowerProgress, percent <= kBatteryCriticalLevel ? "critical"
                                                       : percent <= kBatteryLowLevel    ? "low"
                                                                                        : "");
}

void PageControlView::showCharging()
{
    controls_.setControlText(control::kPowerLabel, kChargingTextKey, true);
    // Drops a "low" or "critical" look left by an earlier level; the bar's value stays as it was.
    controls_.setControlState(control::kPowerProgress, "");
}

void PageControlView::clearBatteryLabel() { controls_.setControlText(control::kPowerLabel, u"", false); }

// Touches this link's icon only. On a change from one link to another, the old icon stays until a
// second call passes it with up false.
void PageControlView::showLink(Link link, bool up) { controls_.setControlVisible(linkIcon(link), up); }

void PageControlView::updateModeVisibility() { controls_.updateModeVisibility(); }

void PageControlView::showSettingsAccess(SettingsAccess access)
{
    for (const ControlChange& change : settingsAccessChanges(access)) {
        switch (change.step) {
        case ControlStep::Enable: controls_.setControlEnabled(change.name, true); break;
        case ControlStep::Disable: controls_.setControlEnabled(change.name, false); break;
        case ControlStep::Show: controls_.setControlVisible(change.name, true); break;
        case ControlStep::Hide: controls_.setControlVisible(change.name, false); break;
        case ControlStep::Uncheck: break; // not a step of this change
        }
    }
}

// Any job other than Apply uses the query ring. The two rings are independent, so the call that
// ends the busy state must name the same job as the one that began it.
void PageControlView::showBusy(WorkerJob job, bool busy)
{
    controls_.setControlVisible(job == WorkerJob::Apply ? control::kApplyRing : control::kQueryRing, busy);
}

// Makes the tab visible but neither selects it nor hides the other one.
void PageControlView::showDeviceTab(DeviceTab tab)
{
    controls_.setControlVisible(tab == DeviceTab::Mouse ? control::kMouseTab : control::k4kATab, true);
}

void PageControlView::showDeviceArea(bool mouseConnected)
{
    controls_.setControlVisible(control::kMouseTab, mouseConnected);
    if (mouseConnected) {
        controls_.selectOptionSilently(control::kMouseTab);
        // The silent selection above sends nothing that could turn the page, so the page is chosen
        // explicitly.
        controls_.selectTabPage(control::kDeviceTabLayout, kMouseTabPage);
    } else {
        // Unlike the silent selection, this sends a notification if the tab was selected. The page
        // is set after it, so the page without a mouse is the last one asked for here.
        controls_.deselectOption(control::kMouseTab);
        controls_.selectTabPage(control::kDeviceTabLayout, kNoMouseTabPage);
    }
}

void PageControlView::refreshView() { controls_.refreshView(); }

} // namespace kestrova
