#pragma once
// The device page's connection state and its reactions to the mouse: the four status decoders,
// the cable monitor, the 2.4 GHz, 4 kHz and Bluetooth switches, the Bluetooth device changes
// and notifications, and the page's timers. Entries may be called on any thread (each says
// where it normally runs); the record and lastApplied are reached only through SharedProfiles,
// the flags are atomics, and the page and the main window are reached through ports that queue
// to the UI thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "common/message_target.h"
#include "common/messages.h"
#include "connection/status_sink.h"
#include "profiles/shared_profiles.h"
#include "protocol/ble_link.h"
#include "protocol/ble_query_replies.h"
#include "protocol/cable_library.h"
#include "protocol/connection_mode.h"
#include "protocol/page_view.h"
#include "protocol/query_profile.h"
#include "protocol/status_decoder.h"

namespace kestrova {

// The pause between a cable arrival and opening the cable device runs as a timer on the main
// window (TimerId::CableArrival), so the UI thread never waits. The main window forwards it to
// handleTimer() with the page's other timers.
inline constexpr unsigned kCableSettleMs = 1000;

enum class PowerLabel { Empty, Level, Charging };

// What the battery controls show.
struct BatteryDisplay {
    int progress = 0;
    PowerLabel label = PowerLabel::Empty;
    int level = 0; // the number on the label while it shows a level
};

struct DevicePagePorts {
    MessageTarget& target;
    PageView& view;
    CableLibrary* cable = nullptr; // null: the cable module did not load
    BleLink* ble = nullptr;
    TraceSink trace = {};
    // Query replies a settings check is waiting for are handed there instead of the record.
    BleQueryReplies* bleReplies = nullptr;
};

class DevicePageCore final : public StatusSink {
public:
    DevicePageCore(ConnectionMode& mode, SharedProfiles& profiles, DevicePagePorts ports);

    // Page start (UI thread): set up the cable monitor and open the cable device when the module
    // is there, then take the Bluetooth presence found at start. monitor receives the cable
    // module's events (on its own thread); the main window hands them to onCableEvent().
    void startConnections(CableMonitorCallback monitor, bool blePresent);

    // Status packets (listener threads, Bluetooth notification thread, UI thread for the cable).
    void decodeStatusWord24(std::uint16_t codeWord, std::uint16_t valueWord) override;
    void decodeStatusWordBle(std::uint16_t codeWord, std::uint16_t valueWord) override;
    void decodeStatusWord4kA(std::uint16_t codeWord, std::uint16_t valueWord) override;
    void decodeStatusBytes4kB(std::span<const std::uint8_t> report) override;

    void switch24(bool on) override;
    void set4kConnected(Link family, bool on) override;

    void bleSwitch(bool on) override;
    void bleDeviceChange(const DeviceChange& change) override;
    // Query replies (0xA0), two kinds that carry nothing for us (0xA2, 0xA9), status packets.
    void bleNotification(std::span<const std::uint8_t> value) override;

    // The cable monitor (UI thread).
    void onCableEvent(const CableEvent& event);

    // The cable arrival, watchdog, charge animation and Bluetooth subscribe timers (UI thread);
    // false for any other.
    bool handleTimer(TimerId id);

    BatteryDisplay battery() const;
    bool cableArrivalPending() const { return cableArrivalPending_.load(); }
    // The cable device is open, whether or not writes go through it (Bluetooth takes them when
    // it is up).
    bool cableOpen() const { return cableOpen_.load(); }

    // Teardown: the cable module is about to go; later cable events find no module.
    void forgetCable() { cable_.store(nullptr); }

private:
    // viaCable: the packet came through the cable monitor. The cable speaks the 2.4 GHz
    // receiver's words, but such a packet says nothing about the receiver being up.
    void decode(Link path, const StatusPacket& packet, bool viaCable = false);
    void applyStage(int stage);
    void applySettings(const StatusUpdate& update);
    void applyBattery(Link path, const BatteryReport& report, bool viaCable);
    void setPathConnected(Link path, bool on);

    void completeCableArrival();
    void cableRemoved();
    void bleQueryReply(std::span<const std::uint8_t> value);
    void bleDown(bool stopChargeAnimation);

    // After every change of a link: the sections that depend on the links, and whether the
    // settings can be written over them.
    void linksChanged();
    void showSettingsAccess();
    void recomputeAnyConnected(bool countFamilyB);
    bool receiverOrBleUp() const;
    void showLevel(int level);
    void showChargingText();
    void postConnected();
    void restartWatchdog(TimerId id);
    void saveStore();

    ConnectionMode& mode_;
    SharedProfiles& profiles_;
    MessageTarget& target_;
    PageView& view_;
    std::atomic<CableLibrary*> cable_;
    BleLink* ble_;
    TraceSink trace_;
    BleQueryReplies* bleReplies_;

    std::atomic<bool> cableArrivalPending_{false};
    std::atomic<bool> cableOpen_{false};
    std::atomic<int> chargeCounter_{0};
    std::atomic<int> progress_{0};
    std::atomic<PowerLabel> label_{PowerLabel::Empty};
    std::atomic<int> labelLevel_{0};

    // Links change on the UI thread and on listener threads at once. Reading the flags and
    // queueing what they mean under one lock keeps the page's last word the latest state.
    std::mutex accessMutex_;
    SettingsAccess shownAccess_ = SettingsAccess::Writable; // as the page starts
};

} // namespace kestrova
