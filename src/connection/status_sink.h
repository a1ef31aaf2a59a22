#pragma once
// The page's entries for status packets and connection changes, as the listeners, the Bluetooth
// transport and the device-change handling call them. They may be called on any thread.

#include <cstdint>
#include <span>

#include "common/link.h"
#include "connection/device_events.h"

namespace kestrova {

class StatusSink {
public:
    virtual ~StatusSink() = default;

    // Status packets. A word pair is (code word: type | code << 8, value word: value | level << 8).
    virtual void decodeStatusWord24(std::uint16_t codeWord, std::uint16_t valueWord) = 0;
    virtual void decodeStatusWordBle(std::uint16_t codeWord, std::uint16_t valueWord) = 0;
    virtual void decodeStatusWord4kA(std::uint16_t codeWord, std::uint16_t valueWord) = 0;
    // The whole input report of a family B receiver; bytes 1 to 4 are the packet.
    virtual void decodeStatusBytes4kB(std::span<const std::uint8_t> report) = 0;

    // The 2.4 GHz connection on or off (nothing when it already is).
    virtual void switch24(bool on) = 0;
    // A 4 kHz family's (Receiver4kA or Receiver4kB) connection flag on or off, with the page and tab updates that go with it.
    virtual void set4kConnected(Link family, bool on) = 0;

    // Bluetooth: the connection on or off; a device arrival or removal; one GATT notification
    // of the mouse's notify characteristic (query replies and status packets).
    virtual void bleSwitch(bool on) = 0;
    virtual void bleDeviceChange(const DeviceChange& change) = 0;
    virtual void bleNotification(std::span<const std::uint8_t> value) = 0;
};

} // namespace kestrova
