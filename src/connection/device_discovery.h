#pragma once
// The three receiver families and what keeps them current: enumeration at start-up, rescans
// after a receiver's arrival (collapsed by timers), removal of collections, and the main
// window's device tab. Everything here runs on the UI thread except the listener passes.

#include <atomic>

#include "connection/device_events.h"
#include "connection/receiver_family.h"

namespace kestrova {

inline constexpr unsigned kRescanDelayMs = 1000;

class DeviceDiscovery {
public:
    // With a hand-off, one listener thread per input collection reads it and hands the transport
    // the 4 kHz replies through the hand-off; null: no listener threads, the owner calls
    // runListenerPasses().
    DeviceDiscovery(HidApi& hid, ConnectionMode& mode, StatusSink& sink, MessageTarget& target, PageView& view,
                    InputHandoff* handoff);
    DeviceDiscovery(const DeviceDiscovery&) = delete;
    DeviceDiscovery& operator=(const DeviceDiscovery&) = delete;

    // Start-up, once the HID library is initialised: 2.4 GHz, then 4 kHz A, then 4 kHz B.
    void enumerateAll();
    // Device arrivals and removals. Always handled.
    bool onDeviceChange(const DeviceChange& change);
    // TimerId::Rescan24G and TimerId::Rescan4k; false for any other id.
    bool onTimer(TimerId id);
    // message::DeviceTabsUpdate.
    void onDeviceTabsUpdate();
    // Shutdown: no listener reads again, and none is still running when this returns.
    void pauseListeners();
    // True from the moment pauseListeners() begins: a listener woken after it reads no more.
    bool listenersPaused() const { return pauseListeners_.load() != 0; }

    ReceiverFamily& family(Link kind);
    // One pass of every listener of every family.
    void runListenerPasses();

private:
    void removal(const DeviceChange& change);

    std::atomic<int> pauseListeners_{0};
    ReceiverServices services_;
    ReceiverFamily receiver24_;
    ReceiverFamily receiver4kA_;
    ReceiverFamily receiver4kB_;
};

} // namespace kestrova
