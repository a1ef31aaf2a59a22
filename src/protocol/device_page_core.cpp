/*
 * Turns raw events from the cable monitor, the receivers, Bluetooth and timers into connection
 * flags, stored profile settings and what the device page shows. Status packets from the four
 * paths meet in one decoder, whose result is split into stage, settings and battery parts. Battery
 * reports also drive the connection state: they bring a receiver path up or down and restart the
 * watchdog that drops it after silence. Connection flags live in the shared ConnectionMode, so
 * each switch updates its flag before it recomputes the summary flag and posts a tabs update.
 * Profile changes are made under the profile lock and shown after it is released.
 */
#include "protocol/device_page_core.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "protocol/messages.h"
#include "protocol/report_frame.h"

namespace kestrova {

namespace {

namespace control {
inline constexpr const char* kWired = "ms_5_wired";
inline constexpr const char* kWireless = "ms_5_wireless";
inline constexpr const char* kWireless4k = "ms_5_wireless_4k";
inline constexpr const char* kBle = "ms_5_BLE";
inline constexpr const char* kPowerProgress = "ms_5_progress_power";
inline constexpr const char* kPowerLabel = "ms_5_label_power";
inline constexpr const char* kLightCombo = "ms_5_combo_light";
inline constexpr const char* kQueryRing = "query_ring";
} // namespace control

// Passed to the view in place of finished text; showChargingText sets the last argument of
// setControlText to true for it, while percentages go with false.
inline constexpr const char16_t* kChargingTextKey = u"charging_text";
inline constexpr int kFullBattery = 100;
inline constexpr int kChargeStep = 2;
inline constexpr std::uintptr_t kDpiPopupWithValue = 4;
inline constexpr std::uint8_t kBleIgnoredReplyA2 = 0xA2;
inline constexpr std::uint8_t kBleIgnoredReplyA9 = 0xA9;
inline constexpr std::uint32_t kCableStateHigh = 0x7F00;
// Both ends are inclusive. The range also contains kCableStateHigh (0x7F00), so a word has to be
// tested for a cable state before it is taken as a status word.
inline constexpr std::uint32_t kStatusWordFirst = 0x1000;
inline constexpr std::uint32_t kStatusWordLast = 0x9000;

// The options are numbered from 1 while stored indexes start at 0, so callers pass index + 1:
// stage 2 selects "ms_5_option_dpi_step_3".
std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// Digits are plain ASCII, so widening each char to char16_t keeps its value: 85 becomes u"85%".
std::u16string percentText(int level)
{
    std::u16string s;
    for (char c : std::to_string(level))
        s.push_back(static_cast<char16_t>(c));
    s.push_back(u'%');
    return s;
}

std::string upperCase(std::string s)
{
    // toupper is undefined for negative values other than EOF, and char may be signed, so each
    // character goes through unsigned char first.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Bluetooth has no watchdog and would land in the default branch, so applyBattery keeps it from
// getting here.
unsigned watchdogOf(StatusPath path)
{
    switch (path) {
    case StatusPath::Receiver4kA: return TIMER_WATCHDOG_4K_A;
    case StatusPath::Receiver4kB: return TIMER_WATCHDOG_4K_B;
    default: return TIMER_WATCHDOG_24G;
    }
}

} // namespace

std::optional<std::uint32_t> cableMonitorWord(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The two halves do not overlap, so the XOR simply joins them: wParam 0x7F00 and lParam 1 give
    // 0x7F000001, which cableMonitorWord reads as an arrival. Masking lParam keeps its upper bits
    // from disturbing the high half.
    if (message == UM_DEVMONITOR_EVENT)
        return static_cast<std::uint32_t>((wParam << 16) ^ (static_cast<std::uintptr_t>(lParam) & 0xFFFF));
    if (message == UM_DEVMONITOR_STATE) {
        if (wParam == 0)
            return kCableRemovalWord;
        if (wParam == 1)
            return kCableArrivalWord;
        // The low half is 0, neither 1 nor 2, so cableMonitorWord takes this as a cable state and
        // does nothing with it.
        return kCableStateHigh << 16;
    }
    return std::nullopt;
}

DevicePageCore::DevicePageCore(ConnectionMode& mode, SharedProfiles& profiles, DevicePagePorts ports)
    : mode_(mode), profiles_(profiles), target_(ports.target), view_(ports.view), cable_(ports.cable),
      ble_(ports.ble), trace_(std::move(ports.trace))
{
}

void DevicePageCore::startConnections(CableMonitorCallback monitor, bool blePresent)
{
    if (CableLibrary* cable = cable_.load()) {
        cable->setVidPid(kCableVendorId, kCableProductId);
        cable->openDevMonitor(std::move(monitor), UM_DEVMONITOR_EVENT, UM_DEVMONITOR_STATE);
    }
    CableLibrary* cable = cable_.load();
    if (cable && cable->openFeatureDevice()) {
        mode_.wiredState = WIRED_OPEN;
        showChargingText();
        target_.setTimer(TIMER_CHARGE_ANIMATION, kChargeAnimationMs);
        view_.setControlVisible(control::kWired, true);
        postConnected();
    } else {
        // Kept apart from WIRED_CLOSED: cableRemoved returns early only for the closed state, so a
        // removal reported in this state still runs its full cleanup.
        mode_.wiredState = WIRED_NEVER_SEEN;
        view_.setControlVisible(control::kWired, false);
    }
    // Has to be set before the summary flag below, which counts it. When both the cable and
    // Bluetooth are present, bleSwitch then leaves the cable path, so Bluetooth wins.
    mode_.bleConnected = blePresent ? 1 : 0;
    mode_.anyConnected = (mode_.wiredState == WIRED_OPEN || mode_.dongle24Connected || mode_.dongle4kAConnected ||
                          mode_.dongle4kBConnected || mode_.bleConnected)
                             ? 1
                             : 0;
    target_.post(UM_DEVICE_TABS_UPDATE);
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
    decode(StatusPath::Receiver24, statusFromWords(codeWord, valueWord));
}

void DevicePageCore::decodeStatusWordBle(std::uint16_t codeWord, std::uint16_t valueWord)
{
    decode(StatusPath::Bluetooth, statusFromWords(codeWord, valueWord));
}

void DevicePageCore::decodeStatusWord4kA(std::uint16_t codeWord, std::uint16_t valueWord)
{
    decode(StatusPath::Receiver4kA, statusFromWords(codeWord, valueWord));
}

void DevicePageCore::decodeStatusBytes4kB(std::span<const std::uint8_t> report)
{
    // A report that does not yield a packet is dropped without touching any state.
    if (const auto packet = statusFromReport(report))
        decode(StatusPath::Receiver4kB, *packet);
}

void DevicePageCore::decode(StatusPath path, const StatusPacket& packet)
{
    const StatusUpdate u = decodeStatus(path, packet);
    if (u.stage)
        applyStage(*u.stage);
    // FeatureTransport clears this flag before a receiver write and looks at it after its pause,
    // so setting it here is what ends that write's retries.
    if (u.writeAcknowledged)
        mode_.writeAcknowledged = *u.writeAcknowledged;
    applySettings(u);
    if (u.battery)
        applyBattery(path, *u.battery);
    // Saving comes last so that one save covers both the new stage and the new settings.
    if (u.save)
        saveStore();
}

void DevicePageCore::applyStage(int stage)
{
    // The mouse changed its stage itself, so it holds the new one: record and lastApplied both.
    const std::optional<int> dpi = profiles_.withLock([&](ProfileStore& store, ProfileConfig& last) -> std::optional<int> {
        // With no profile there is no selected record to change. The empty result then also stops
        // the view update and the popup below.
        if (store.profileCount() == 0)
            return std::nullopt;
        ProfileConfig& record = store.selectedRecord();
        record.currentStage = stage;
        last.currentStage = stage;
        // stage must already be a valid zero-based index into dpiValue. The value is copied out so
        // that the view and the popup are served after the lock is released.
        return record.dpiValue[static_cast<std::size_t>(stage)];
    });
    if (!dpi)
        return;
    view_.selectOptionSilently(numbered("ms_5_option_dpi_step_", stage + 1));
    target_.post(UM_SHOW_DPI_POPUP, kDpiPopupWithValue, *dpi);
}

void DevicePageCore::applySettings(const StatusUpdate& u)
{
    // Packets that carry only a stage, a battery state or an acknowledgement leave here without
    // taking the profile lock.
    if (!u.pollingRate && !u.highSpeedPollingRate && !u.lightMode)
        return;
    const bool stored = profiles_.withLock([&](ProfileStore& store, ProfileConfig& last) {
        if (store.profileCount() == 0)
            return false;
        ProfileConfig& record = store.selectedRecord();
        // Record and last-applied copy change together, because the mouse already uses the
        // reported value and nothing has to be sent to it.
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
        view_.selectOptionSilently(numbered("ms_5_btn_prate_", *u.pollingRate + 1));
    if (u.highSpeedPollingRate)
        view_.selectOptionSilently(numbered("ms_5_btn_prate_hs_", *u.highSpeedPollingRate + 1));
    // The light mode has been stored in either case; showLightMode only decides whether the page
    // follows it.
    if (u.lightMode && u.showLightMode) {
        view_.selectComboItemSilently(control::kLightCombo, *u.lightMode);
        view_.updateLightingSections();
    }
}

void DevicePageCore::applyBattery(StatusPath path, const BatteryReport& report)
{
    const bool bluetooth = path == StatusPath::Bluetooth;
    // Every battery report from a receiver, whatever its state, proves the path alive and restarts
    // its countdown. If none follows in time, handleTimer takes the path down.
    if (!bluetooth)
        restartWatchdog(watchdogOf(path));
    const bool cabled = mode_.wiredState == WIRED_OPEN;
    switch (report.state) {
    case BatteryState::Charged:
        // With the cable open the mouse is reached through it, so the receiver path is marked down
        // even though its report has just arrived.
        if (cabled) {
            setPathConnected(path, false);
        } else {
            target_.killTimer(TIMER_CHARGE_ANIMATION);
            setPathConnected(path, true);
        }
        progress_ = kFullBattery;
        view_.setProgressValue(control::kPowerProgress, kFullBattery);
        showLevel(kFullBattery);
        target_.killTimer(TIMER_CHARGE_ANIMATION);
        break;
    case BatteryState::Charging:
        target_.setTimer(TIMER_CHARGE_ANIMATION, kChargeAnimationMs);
        showChargingText();
        // A receiver's mouse that is charging on its cable is reached through the cable.
        setPathConnected(path, !cabled);
        break;
    case BatteryState::OnBattery:
        target_.killTimer(TIMER_CHARGE_ANIMATION);
        setPathConnected(path, true);
        // A report without a level still marks the path connected, but the last progress and label
        // stay as they were.
        if (report.level) {
            progress_ = *report.level;
            view_.setProgressValue(control::kPowerProgress, *report.level);
            showLevel(*report.level);
        }
        break;
    }
}

void DevicePageCore::setPathConnected(StatusPath path, bool on)
{
    // Bluetooth is left alone here: its flag is set by startConnections and bleSwitch, not by
    // battery reports.
    switch (path) {
    case StatusPath::Receiver24: switch24(on); break;
    case StatusPath::Receiver4kA: set4kConnected(Receiver4k::FamilyA, on); break;
    case StatusPath::Receiver4kB: set4kConnected(Receiver4k::FamilyB, on); break;
    case StatusPath::Bluetooth: break;
    }
}

// --- connection switches ---

void DevicePageCore::switch24(bool on)
{
    // Exchange, so that two threads switching at once make one transition.
    if (mode_.dongle24Connected.exchange(on ? 1 : 0) == (on ? 1 : 0))
        return;
    // Reached only when the flag really changed, so the steady flow of battery reports does not
    // post a tabs update each time.
    view_.setControlVisible(control::kWireless, on);
    view_.updateModeVisibility();
    recomputeAnyConnected(false);
    // The connection is announced only when neither Bluetooth nor the cable already serves the
    // mouse.
    if (on && !mode_.bleConnected && mode_.wiredState != WIRED_OPEN)
        postConnected();
}

void DevicePageCore::set4kConnected(Receiver4k family, bool on)
{
    // There is no check for an unchanged flag as in switch24: each call updates the view and
    // posts. Callers that switch a family off because another path took over test its flag first.
    std::atomic<int>& flag = family == Receiver4k::FamilyA ? mode_.dongle4kAConnected : mode_.dongle4kBConnected;
    flag = on ? 1 : 0;
    view_.setControlVisible(control::kWireless4k, on);
    view_.updateModeVisibility();
    recomputeAnyConnected(family == Receiver4k::FamilyB);
}

void DevicePageCore::recomputeAnyConnected(bool countFamilyB)
{
    const bool any = mode_.bleConnected || mode_.wiredState == WIRED_OPEN || mode_.dongle24Connected ||
                     mode_.dongle4kAConnected || (countFamilyB && mode_.dongle4kBConnected);
    mode_.anyConnected = any ? 1 : 0;
    target_.post(UM_DEVICE_TABS_UPDATE);
}

bool DevicePageCore::receiverOrBleUp() const
{
    // The cable is left out on purpose: the cable arrival and removal code asks whether anything
    // else keeps the mouse connected.
    return mode_.dongle24Connected || mode_.dongle4kAConnected || mode_.dongle4kBConnected || mode_.bleConnected;
}

void DevicePageCore::bleSwitch(bool on)
{
    // Set before the receivers are switched off below, so that their recomputation still finds a
    // connection and the summary flag does not drop to 0 in between.
    mode_.bleConnected = on ? 1 : 0;
    if (!on) {
        bleDown(true);
        return;
    }
    // bleDown empties the filters, so they have to be set again on each connection or writes would
    // keep failing.
    if (ble_)
        ble_->setFilters(kBleVendorFilter, kBleProductFilter);
    // The mouse needs a moment after connecting before it takes a subscription.
    target_.setTimer(TIMER_BLE_SUBSCRIBE, kBleSubscribeDelayMs);
    view_.setControlVisible(control::kBle, true);
    switch24(false);
    if (mode_.dongle4kAConnected)
        set4kConnected(Receiver4k::FamilyA, false);
    if (mode_.dongle4kBConnected)
        set4kConnected(Receiver4k::FamilyB, false);
    // The cable path is left even when the cable stays plugged: writes go over Bluetooth.
    mode_.wiredState = WIRED_CLOSED;
    view_.updateModeVisibility();
    // The receiver paths have just been switched off, so their countdowns have nothing left to
    // watch.
    target_.killTimer(TIMER_WATCHDOG_24G);
    target_.killTimer(TIMER_WATCHDOG_4K_A);
    target_.killTimer(TIMER_WATCHDOG_4K_B);
    // Full is shown as a starting value until a Bluetooth battery report brings a real level.
    progress_ = kFullBattery;
    view_.setProgressValue(control::kPowerProgress, kFullBattery);
    showLevel(kFullBattery);
    mode_.anyConnected = 1;
    target_.post(UM_DEVICE_TABS_UPDATE);
}

void DevicePageCore::bleDown(bool stopChargeAnimation)
{
    // Stopped first, so that a pending delayed subscription is not made for a link that is gone.
    // bleConnected is not touched here; callers have already set it to 0.
    target_.killTimer(TIMER_BLE_SUBSCRIBE);
    if (stopChargeAnimation)
        target_.killTimer(TIMER_CHARGE_ANIMATION);
    if (ble_) {
        // Empty filters make every later write fail at once.
        ble_->setFilters({}, {});
        if (ble_->hasRegistration())
            ble_->unsubscribe();
    }
    view_.setControlVisible(control::kBle, false);
    // Only the drop to 0 is handled: if another path is up, the summary flag stays as it is and no
    // update is posted.
    if (mode_.wiredState != WIRED_OPEN && !mode_.dongle24Connected && !mode_.dongle4kAConnected &&
        !mode_.dongle4kBConnected) {
        mode_.anyConnected = 0;
        target_.post(UM_DEVICE_TABS_UPDATE);
    }
}

void DevicePageCore::bleDeviceChange(const DeviceChange& change)
{
    if (change.deviceType != DBT_DEVTYP_DEVICEINTERFACE)
        return;
    // The search is case-sensitive and the name may come in either case, so it is compared in
    // upper case. Both the vendor and the product filter must occur in it.
    const std::string name = upperCase(change.name);
    const bool ours = name.find(kBleVendorFilter) != std::string::npos &&
                      name.find(kBleProductFilter) != std::string::npos;
    if (!ours)
        return;
    // A repeated arrival while connected is ignored, so it does not restart the subscribe delay or
    // reset the battery display.
    if (change.event == DBT_DEVICEARRIVAL && !mode_.bleConnected)
        bleSwitch(true);
    else if (change.event == DBT_DEVICEREMOVECOMPLETE)
        bleSwitch(false);
}

void DevicePageCore::bleNotification(std::span<const std::uint8_t> value)
{
    if (value.empty())
        return;
    // Checked before the length test below, because a query reply is not a status packet and is
    // handed on whatever its length.
    if (value[0] == report_id::kQuery) {
        bleQueryReply(value);
        return;
    }
    if (value[0] == kBleIgnoredReplyA2 || value[0] == kBleIgnoredReplyA9)
        return;
    // A status packet has four bytes; a shorter notification carries none.
    if (value.size() < 4)
        return;
    // The low byte comes first in each word: the bytes 01 20 55 00 give code 0x2001 and value
    // 0x0055.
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
        // Decoding goes into a copy of the record, so fields the reply does not carry keep their
        // present values, and the record itself is still unchanged when the merge gets both.
        const auto reported = std::make_unique<ProfileConfig>(record);
        decodeBleQueryReply(*reported, value);
        mergeReadBack(record, *reported, record, last);
        return true;
    });
    if (stored) {
        view_.refreshView();
        saveStore();
        profiles_.clearFullApply();
    }
    // Hidden even when there was no profile to store into, so the ring does not stay on after the
    // reply has come.
    view_.setControlVisible(control::kQueryRing, false);
}

// --- cable ---

void DevicePageCore::cableMonitorWord(std::uint32_t word)
{
    const std::uint32_t high = word >> 16;
    const std::uint32_t low = word & 0xFFFF;
    // Must come before the range test, since 0x7F00 also lies between 0x1000 and 0x9000 and would
    // be decoded as a status packet.
    if (high == kCableStateHigh) {
        // The exchange comes last, so the pending flag is raised only if the cable is not open
        // yet. Repeated arrival words during the pause find it raised and do not restart the
        // timer.
        if (low == 1 && mode_.wiredState != WIRED_OPEN && !cableArrivalPending_.exchange(true))
            target_.setTimer(TIMER_CABLE_ARRIVAL, kCableSettleMs);
        else if (low == 2)
            cableRemoved();
        return;
    }
    if (high >= kStatusWordFirst && high <= kStatusWordLast)
        decodeStatusWord24(static_cast<std::uint16_t>(high), static_cast<std::uint16_t>(low));
}

void DevicePageCore::completeCableArrival()
{
    // Set before the receivers are switched off, so that recomputeAnyConnected counts the cable
    // and the summary flag stays 1.
    mode_.wiredState = WIRED_OPEN;
    if (CableLibrary* cable = cable_.load())
        cable->openFeatureDevice();
    view_.setControlVisible(control::kWired, true);
    view_.updateModeVisibility();
    chargeCounter_ = 0;
    showChargingText();
    switch24(false);
    if (mode_.dongle4kAConnected)
        set4kConnected(Receiver4k::FamilyA, false);
    target_.setTimer(TIMER_CHARGE_ANIMATION, kChargeAnimationMs);
    // The 2.4 GHz and family A flags are down by now, so only family B or Bluetooth can hold back
    // the announcement: the mouse was then already connected.
    if (!receiverOrBleUp()) {
        mode_.anyConnected = 1;
        target_.post(UM_DEVICE_TABS_UPDATE);
        postConnected();
    }
}

void DevicePageCore::cableRemoved()
{
    // A removal within the settling pause cancels the arrival: the device is not opened.
    if (cableArrivalPending_.exchange(false))
        target_.killTimer(TIMER_CABLE_ARRIVAL);
    // Checked only after the pending arrival is cancelled, because during the settling pause the
    // state may still be closed. It is also closed while Bluetooth is in use, so pulling the cable
    // then leaves the Bluetooth battery label alone.
    if (mode_.wiredState == WIRED_CLOSED)
        return;
    mode_.wiredState = WIRED_CLOSED;
    if (CableLibrary* cable = cable_.load())
        cable->closeFeatureDevice();
    view_.setControlVisible(control::kWired, false);
    view_.updateModeVisibility();
    label_ = PowerLabel::Empty;
    view_.setControlText(control::kPowerLabel, u"", false);
    target_.killTimer(TIMER_CHARGE_ANIMATION);
    if (!receiverOrBleUp()) {
        mode_.anyConnected = 0;
        target_.post(UM_DEVICE_TABS_UPDATE);
    }
}

// --- timers ---

bool DevicePageCore::handleTimer(unsigned id)
{
    // Returns true for ids that belong here. All but the charge animation are used as one-shots:
    // they are killed before their work is done.
    switch (id) {
    case TIMER_CABLE_ARRIVAL:
        target_.killTimer(id);
        // Clearing the flag decides who wins: if cableRemoved has already taken it, a tick that
        // was still on its way opens nothing.
        if (cableArrivalPending_.exchange(false))
            completeCableArrival();
        return true;
    case TIMER_WATCHDOG_24G:
        target_.killTimer(id);
        switch24(false);
        return true;
    case TIMER_WATCHDOG_4K_A:
    case TIMER_WATCHDOG_4K_B: {
        target_.killTimer(id);
        const Receiver4k family = id == TIMER_WATCHDOG_4K_A ? Receiver4k::FamilyA : Receiver4k::FamilyB;
        const std::atomic<int>& flag =
            family == Receiver4k::FamilyA ? mode_.dongle4kAConnected : mode_.dongle4kBConnected;
        // If the path is already down, the view update and the tabs message are skipped.
        if (flag)
            set4kConnected(family, false);
        return true;
    }
    case TIMER_CHARGE_ANIMATION: {
        const int shown = chargeCounter_.load();
        progress_ = shown;
        view_.setProgressValue(control::kPowerProgress, shown);
        // The bar runs 0, 2, ... 98, 100 and starts over: after 98 the next value is 100, which is
        // still shown, and after 100 it would be 102, which wraps to 0.
        const int next = shown + kChargeStep;
        chargeCounter_ = next > kFullBattery ? 0 : next;
        return true;
    }
    case TIMER_BLE_SUBSCRIBE:
        target_.killTimer(id);
        // An existing registration is kept, so a late tick neither subscribes twice nor announces
        // the connection again.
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
    // Stored before the label kind. battery() loads the kind first, so a reader that sees Level
    // finds a level already in place.
    labelLevel_ = level;
    label_ = PowerLabel::Level;
    view_.setControlText(control::kPowerLabel, percentText(level), false);
}

void DevicePageCore::showChargingText()
{
    label_ = PowerLabel::Charging;
    view_.setControlText(control::kPowerLabel, kChargingTextKey, true);
}

void DevicePageCore::postConnected() { target_.post(UM_DEVICE_CONNECTED, 1); }

void DevicePageCore::restartWatchdog(unsigned id) { target_.setTimer(id, kWatchdogMs); }

void DevicePageCore::saveStore() { profiles_.save(); }

} // namespace kestrova
