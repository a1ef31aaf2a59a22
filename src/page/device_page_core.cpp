/*
 * Turns status packets and timer ticks into connection flags, stored settings and page updates.
 * The four public decoders lead into one decode(), which applies the parts a packet carries:
 * stage, write acknowledgement, settings, battery, then the save request. Settings go into the
 * selected record and lastApplied together inside withLock(), and the view is called after that
 * has returned. Each battery report from a receiver restarts that receiver's watchdog; when the
 * reports stop, the timer fires and handleTimer() switches the link off.
 */
#include "page/device_page_core.h"

#include <string>

#include "common/messages.h"
#include "page/device_page_controls.h"

namespace kestrova {

using namespace page_detail;

namespace {

TimerId watchdogOf(Link path)
{
    switch (path) {
    case Link::Receiver4kA: return TimerId::Watchdog4kA;
    case Link::Receiver4kB: return TimerId::Watchdog4kB;
    default: return TimerId::Watchdog24G;
    }
}

} // namespace

DevicePageCore::DevicePageCore(ConnectionMode& mode, SharedProfiles& profiles, DevicePagePorts ports)
    : mode_(mode), profiles_(profiles), target_(ports.target), view_(ports.view), cable_(ports.cable),
      ble_(ports.ble), trace_(std::move(ports.trace)), bleReplies_(ports.bleReplies)
{
}

void DevicePageCore::startConnections(CableMonitorCallback monitor, bool blePresent)
{
    // Loaded once, so that the null checks and the calls below all use the same pointer even if
    // forgetCable() stores null meanwhile.
    CableLibrary* cable = cable_.load();
    if (cable) {
        cable->setVidPid(kMouseVendorId, kCableProductId);
        // The monitor is opened before the device is tried and whatever comes of that, so the page
        // also listens for cable events when it starts without a cable.
        cable->openDevMonitor(std::move(monitor));
    }
    if (cable && cable->openFeatureDevice()) {
        mode_.wiredState = WIRED_OPEN;
        cableOpen_ = true;
        showChargingText();
        target_.setTimer(TimerId::ChargeAnimation, kChargeAnimationMs);
        view_.showLink(Link::Cable, true);
        postConnected();
    } else {
        // Reached both when there is no cable module and when the module could not open the
        // device.
        mode_.wiredState = WIRED_NEVER_SEEN;
        view_.showLink(Link::Cable, false);
    }
    mode_.bleConnected = blePresent;
    // Reads wiredState and bleConnected, so it has to stay below the lines that set them.
    mode_.anyConnected = (mode_.wiredState == WIRED_OPEN || mode_.receiver24Connected || mode_.receiver4kAConnected ||
                          mode_.receiver4kBConnected || mode_.bleConnected)
                             ? 1
                             : 0;
    target_.post(message::DeviceTabsUpdate{});
    if (blePresent) {
        bleSwitch(true);
    } else {
        // Only the Bluetooth state is set up as down: a cable found just above keeps its
        // charge animation.
        bleDown(false);
    }
}

// --- status packets ---

void DevicePageCore::decodeStatusWord24(std::uint16_t codeWord, std::uint16_t valueWord)
{
    decode(Link::Receiver24, statusFromWords(codeWord, valueWord));
}

void DevicePageCore::decodeStatusWordBle(std::uint16_t codeWord, std::uint16_t valueWord)
{
    decode(Link::Bluetooth, statusFromWords(codeWord, valueWord));
}

void DevicePageCore::decodeStatusWord4kA(std::uint16_t codeWord, std::uint16_t valueWord)
{
    decode(Link::Receiver4kA, statusFromWords(codeWord, valueWord));
}

void DevicePageCore::decodeStatusBytes4kB(std::span<const std::uint8_t> report)
{
    // A report that gives no packet is dropped whole; it does not restart the 4 kHz watchdog
    // either.
    if (const auto packet = statusFromReport(report))
        decode(Link::Receiver4kB, *packet);
}

void DevicePageCore::decode(Link path, const StatusPacket& packet, bool viaCable)
{
    const StatusUpdate u = decodeStatus(path, packet);
    if (u.stage)
        applyStage(*u.stage);
    if (u.writeAcknowledged)
        mode_.writeAcknowledged = *u.writeAcknowledged;
    applySettings(u);
    if (u.battery)
        applyBattery(path, *u.battery, viaCable);
    // Asked for last, when the stage and settings of this packet are already in the record.
    if (u.save)
        saveStore();
}

// stage is used directly as an index into dpiValue, so it counts from 0 and must lie within that
// array. The DPI value is carried out of the lock as the result, and the view and the popup are
// served afterwards.
void DevicePageCore::applyStage(int stage)
{
    // The mouse changed its stage itself, so it holds the new one: record and lastApplied both.
    const auto dpi = profiles_.withLock([&](ProfileStore& store, ProfileConfig& last) -> std::optional<int> {
        // Without a profile there is no selected record. The empty result then also skips the view
        // and the popup.
        if (store.profileCount() == 0)
            return std::nullopt;
        ProfileConfig& record = store.selectedRecord();
        record.currentStage = stage;
        last.currentStage = stage;
        // The popup shows what the mouse now works at: over a 4 kHz receiver, which takes no
        // settings, the profile's value may never have reached it.
        return last.dpiValue[static_cast<std::size_t>(stage)];
    });
    if (!dpi)
        return;
    view_.showStage(stage);
    target_.post(message::ShowDpiPopup{*dpi});
}

void DevicePageCore::applySettings(const StatusUpdate& u)
{
    // Packets without any of these settings, such as a plain battery report, return before the
    // profiles are locked.
    if (!u.pollingRate && !u.highSpeedPollingRate && !u.lightMode)
        return;
    const bool stored = profiles_.withLock([&](ProfileStore& store, ProfileConfig& last) {
        if (store.profileCount() == 0)
            return false;
        ProfileConfig& record = store.selectedRecord();
        if (u.pollingRate)
            record.pollingRate = last.pollingRate = *u.pollingRate;
        if (u.highSpeedPollingRate)
            record.highSpeedPollingRate = last.highSpeedPollingRate = *u.highSpeedPollingRate;
        if (u.lightMode)
            record.lightMode = last.lightMode = *u.lightMode;
        return true;
    });
    if (!stored)
        return;
    if (u.pollingRate)
        view_.showPolling(*u.pollingRate);
    if (u.highSpeedPollingRate)
        view_.showHighSpeedPolling(*u.highSpeedPollingRate);
    // The light mode is stored whenever the packet carries one, but shown only when the decoder
    // also set showLightMode.
    if (u.lightMode && u.showLightMode)
        view_.showLightMode(*u.lightMode);
}

void DevicePageCore::applyBattery(Link path, const BatteryReport& report, bool viaCable)
{
    const bool bluetooth = path == Link::Bluetooth;
    // Any battery report proves that the receiver is alive, whatever its state. A packet that came
    // through the cable must not count, or it would keep a silent receiver marked as up.
    if (!bluetooth && !viaCable)
        restartWatchdog(watchdogOf(path));
    const bool cabled = mode_.wiredState == WIRED_OPEN;
    const auto connectPath = [&](bool on) {
        if (!viaCable)
            setPathConnected(path, on);
    };
    switch (report.state) {
    case BatteryState::Charged:
        // With the cable open, a full mouse has its receiver link switched off, as in the Charging
        // case below; without it, the report shows that the link is up.
        if (cabled) {
            connectPath(false);
        } else {
            target_.killTimer(TimerId::ChargeAnimation);
            connectPath(true);
        }
        progress_ = kFullBattery;
        view_.showBattery(kFullBattery);
        showLevel(kFullBattery);
        target_.killTimer(TimerId::ChargeAnimation);
        break;
    case BatteryState::Charging:
        // A level in a charging report is not used: the progress comes from the animation timer,
        // and the label shows the charging text instead of a number.
        target_.setTimer(TimerId::ChargeAnimation, kChargeAnimationMs);
        showChargingText();
        // A receiver's mouse that is charging on its cable is reached through the cable.
        connectPath(!cabled);
        break;
    case BatteryState::OnBattery:
        target_.killTimer(TimerId::ChargeAnimation);
        connectPath(true);
        // A report without a level leaves the last progress and label standing.
        if (report.level) {
            progress_ = *report.level;
            view_.showBattery(*report.level);
            showLevel(*report.level);
        }
        break;
    }
}

void DevicePageCore::setPathConnected(Link path, bool on)
{
    switch (path) {
    case Link::Receiver24: switch24(on); break;
    case Link::Receiver4kA:
    case Link::Receiver4kB: set4kConnected(path, on); break;
    // Status packets do not switch these two links, so connectPath() has no effect for a Bluetooth
    // report.
    case Link::Cable:
    case Link::Bluetooth: break;
    }
}

// --- timers ---

bool DevicePageCore::handleTimer(TimerId id)
{
    switch (id) {
    case TimerId::CableArrival:
        target_.killTimer(id);
        // exchange() reads and clears the flag in one step, so one arrival is completed at most
        // once. If the flag was cleared before the timer fired, nothing is opened.
        if (cableArrivalPending_.exchange(false))
            completeCableArrival();
        return true;
    case TimerId::Watchdog24G:
        // Killed first, so that one silence switches the link off once; the next battery report
        // sets the timer again.
        target_.killTimer(id);
        switch24(false);
        return true;
    case TimerId::Watchdog4kA:
    case TimerId::Watchdog4kB: {
        target_.killTimer(id);
        const Link family = id == TimerId::Watchdog4kA ? Link::Receiver4kA : Link::Receiver4kB;
        // A link that is already down is left alone, so set4kConnected() does not run again for
        // it.
        if (mode_.isUp(family))
            set4kConnected(family, false);
        return true;
    }
    case TimerId::ChargeAnimation: {
        const int shown = chargeCounter_.load();
        progress_ = shown;
        view_.showBattery(shown);
        // Counts 0, 2, 4 up to 100. After 100 the next value would be 102, which is above
        // kFullBattery, so it starts again at 0. The full bar is thus shown for one tick.
        const int next = shown + kChargeStep;
        chargeCounter_ = next > kFullBattery ? 0 : next;
        return true;
    }
    case TimerId::BleSubscribe:
        target_.killTimer(id);
        // An existing registration is kept, and the connected message is posted only along with a
        // new subscribe().
        if (ble_ && !ble_->hasRegistration()) {
            ble_->subscribe();
            postConnected();
        }
        return true;
    default:
        return false;
    }
}

// --- small helpers ---

BatteryDisplay DevicePageCore::battery() const { return {progress_.load(), label_.load(), labelLevel_.load()}; }

void DevicePageCore::showLevel(int level)
{
    // The number is stored before the label kind, and battery() reads them the other way round. A
    // reader that sees the label turn to Level therefore gets this number or a newer one.
    labelLevel_ = level;
    label_ = PowerLabel::Level;
    view_.showBatteryLevel(level);
}

void DevicePageCore::showChargingText()
{
    label_ = PowerLabel::Charging;
    view_.showCharging();
}

void DevicePageCore::postConnected() { target_.post(message::DeviceConnected{}); }

void DevicePageCore::restartWatchdog(TimerId id) { target_.setTimer(id, kWatchdogMs); }

void DevicePageCore::saveStore() { profiles_.requestSave(); }

} // namespace kestrova
