// The connection side of the device page: the 2.4 GHz, 4 kHz and Bluetooth switches, the
// Bluetooth device changes and notifications, and the cable monitor.

#include "page/device_page_core.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "common/messages.h"
#include "page/device_page_controls.h"
#include "page/page_sections.h"
#include "page/settings_access.h"
#include "profiles/profile_ranges.h"
#include "protocol/device_ids.h"
#include "protocol/report_frame.h"
#include "protocol/worker_jobs.h"
#include "common/ascii_text.h"

namespace kestrova {

using namespace page_detail;

void DevicePageCore::switch24(bool on)
{
    // Exchange, so that two threads switching at once make one transition.
    if (mode_.receiver24Connected.exchange(on) == on)
        return;
    view_.showLink(Link::Receiver24, on);
    linksChanged();
    recomputeAnyConnected(false);
    if (on && !mode_.bleConnected && mode_.wiredState != WIRED_OPEN)
        postConnected();
}

void DevicePageCore::set4kConnected(Link family, bool on)
{
    mode_.receiverConnected(family) = on;
    view_.showLink(family, on);
    linksChanged();
    recomputeAnyConnected(family == Link::Receiver4kB);
}

void DevicePageCore::recomputeAnyConnected(bool countFamilyB)
{
    const bool any = mode_.bleConnected || mode_.wiredState == WIRED_OPEN || mode_.receiver24Connected ||
                     mode_.receiver4kAConnected || (countFamilyB && mode_.receiver4kBConnected);
    mode_.anyConnected = any;
    target_.post(message::DeviceTabsUpdate{});
}

void DevicePageCore::linksChanged()
{
    view_.updateModeVisibility();
    showSettingsAccess();
}

void DevicePageCore::showSettingsAccess()
{
    std::lock_guard lock(accessMutex_);
    const SettingsAccess access = settingsAccess(PageConnections::from(mode_));
    if (access == shownAccess_)
        return;
    shownAccess_ = access;
    view_.showSettingsAccess(access);
}

bool DevicePageCore::receiverOrBleUp() const
{
    return mode_.receiver24Connected || mode_.receiver4kAConnected || mode_.receiver4kBConnected || mode_.bleConnected;
}

void DevicePageCore::bleSwitch(bool on)
{
    // Without a transport there is nothing to write through: turning Bluetooth on would only
    // take the cable path away.
    if (on && !ble_)
        return;
    mode_.bleConnected = on;
    if (!on) {
        bleDown(true);
        return;
    }
    if (ble_)
        ble_->setFilter(kBleMouseFilter);
    // The mouse needs a moment after connecting before it takes a subscription.
    target_.setTimer(TimerId::BleSubscribe, kBleSubscribeDelayMs);
    view_.showLink(Link::Bluetooth, true);
    switch24(false);
    if (mode_.receiver4kAConnected)
        set4kConnected(Link::Receiver4kA, false);
    if (mode_.receiver4kBConnected)
        set4kConnected(Link::Receiver4kB, false);
    // The cable path is left even when the cable stays plugged: writes go over Bluetooth.
    mode_.wiredState = WIRED_CLOSED;
    linksChanged();
    target_.killTimer(TimerId::Watchdog24G);
    target_.killTimer(TimerId::Watchdog4kA);
    target_.killTimer(TimerId::Watchdog4kB);
    progress_ = kFullBattery;
    view_.showBattery(kFullBattery);
    showLevel(kFullBattery);
    mode_.anyConnected = true;
    target_.post(message::DeviceTabsUpdate{});
}

void DevicePageCore::bleDown(bool stopChargeAnimation)
{
    target_.killTimer(TimerId::BleSubscribe);
    if (stopChargeAnimation)
        target_.killTimer(TimerId::ChargeAnimation);
    if (ble_) {
        // Without a filter every later write fails at once.
        ble_->setFilter(std::nullopt);
        if (ble_->hasRegistration())
            ble_->unsubscribe();
    }
    view_.showLink(Link::Bluetooth, false);
    // A 4 kHz receiver that came back while Bluetooth was up is now the only link.
    showSettingsAccess();
    if (mode_.wiredState != WIRED_OPEN && !mode_.receiver24Connected && !mode_.receiver4kAConnected &&
        !mode_.receiver4kBConnected) {
        mode_.anyConnected = false;
        target_.post(message::DeviceTabsUpdate{});
    }
}

void DevicePageCore::bleDeviceChange(const DeviceChange& change)
{
    if (change.bus != kBusBluetooth || !change.is(kBleVendorId, kBleProductId))
        return;
    // The desktop names the mouse's Bluetooth HID node with the same ids as its GATT service,
    // and the node may come before the service or without it: only a service that takes
    // reports brings the connection up.
    if (change.event == DeviceEvent::Arrival && !mode_.bleConnected && ble_ && ble_->mouseServiceFound())
        bleSwitch(true);
    else if (change.event == DeviceEvent::Removal)
        bleSwitch(false);
}

void DevicePageCore::bleNotification(std::span<const std::uint8_t> value)
{
    if (value.empty())
        return;
    if (value[0] == report_id::kQuery) {
        if (!bleReplies_ || !bleReplies_->offer(value))
            bleQueryReply(value);
        return;
    }
    if (value[0] == kBleIgnoredReplyA2 || value[0] == kBleIgnoredReplyA9)
        return;
    // A status packet has four bytes; a shorter notification carries none.
    if (value.size() < 4)
        return;
    const auto codeWord = static_cast<std::uint16_t>(value[1] << 8 | value[0]);
    const auto valueWord = static_cast<std::uint16_t>(value[3] << 8 | value[2]);
    if (trace_) {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        char line[80];
        std::snprintf(line, sizeof line, "dwLeft = %04x, dwRight = %04x, %d:%d:%d\r\n", codeWord, valueWord,
                      local.tm_hour, local.tm_min, local.tm_sec);
        trace_(line);
    }
    decodeStatusWordBle(codeWord, valueWord);
}

void DevicePageCore::bleQueryReply(std::span<const std::uint8_t> value)
{
    const bool stored = profiles_.withLock([&](ProfileStore& store, ProfileConfig& last) {
        if (store.profileCount() == 0)
            return false;
        ProfileConfig& record = store.selectedRecord();
        const auto reported = std::make_unique<ProfileConfig>(record);
        if (!decodeBleQueryReply(*reported, value))
            return false;
        mergeReadBack(record, *reported, record, last);
        // As for every read-back: lastApplied keeps what the mouse said, the record the rules.
        bringReadBackIntoRange(record);
        return true;
    });
    if (stored) {
        profiles_.confirmRead({ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting});
        view_.refreshView();
        saveStore();
        profiles_.clearFullApply();
    }
    view_.showBusy(WorkerJob::ReadBack, false);
    ReadBackResult result;
    // A reply cut short is no answer: nothing of it was taken.
    auto& blocks = stored ? result.read : result.unanswered;
    blocks = {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting};
    view_.readBackEnded(result);
}

// --- cable ---

void DevicePageCore::onCableEvent(const CableEvent& event)
{
    if (const auto* plug = std::get_if<message::CablePlug>(&event)) {
        if (!plug->plugged)
            cableRemoved();
        else if (mode_.wiredState != WIRED_OPEN && !cableArrivalPending_.exchange(true))
            target_.setTimer(TimerId::CableArrival, kCableSettleMs);
        return;
    }
    const auto& status = std::get<message::CableStatus>(event);
    if (status.codeWord >= kStatusWordFirst && status.codeWord <= kStatusWordLast)
        decode(Link::Receiver24, statusFromWords(status.codeWord, status.valueWord), true);
}

void DevicePageCore::completeCableArrival()
{
    mode_.wiredState = WIRED_OPEN;
    if (CableLibrary* cable = cable_.load())
        cableOpen_ = cable->openFeatureDevice();
    view_.showLink(Link::Cable, true);
    linksChanged();
    chargeCounter_ = 0;
    showChargingText();
    switch24(false);
    if (mode_.receiver4kAConnected)
        set4kConnected(Link::Receiver4kA, false);
    target_.setTimer(TimerId::ChargeAnimation, kChargeAnimationMs);
    if (!receiverOrBleUp()) {
        mode_.anyConnected = true;
        target_.post(message::DeviceTabsUpdate{});
        postConnected();
    }
}

void DevicePageCore::cableRemoved()
{
    // A removal within the settling pause cancels the arrival: the device is not opened.
    if (cableArrivalPending_.exchange(false))
        target_.killTimer(TimerId::CableArrival);
    cableOpen_ = false;
    if (mode_.wiredState == WIRED_CLOSED)
        return;
    mode_.wiredState = WIRED_CLOSED;
    if (CableLibrary* cable = cable_.load())
        cable->closeFeatureDevice();
    view_.showLink(Link::Cable, false);
    linksChanged();
    label_ = PowerLabel::Empty;
    view_.clearBatteryLabel();
    target_.killTimer(TimerId::ChargeAnimation);
    if (!receiverOrBleUp()) {
        mode_.anyConnected = false;
        target_.post(message::DeviceTabsUpdate{});
    }
}

} // namespace kestrova
