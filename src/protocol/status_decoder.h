#pragma once
// The mouse's four-byte status packets (type, code, value, level) and what each connection's
// variant of the decoder reads from them. Decoding is pure; DevicePageCore carries the result
// into the record, the page and the connection flags.

#include <cstdint>
#include <optional>
#include <span>

#include "common/link.h"

namespace kestrova {

struct StatusPacket {
    std::uint8_t type = 0;
    std::uint8_t code = 0;
    std::uint8_t value = 0;
    std::uint8_t level = 0;

    friend bool operator==(const StatusPacket&, const StatusPacket&) = default;
};

namespace status_code {
inline constexpr std::uint8_t kStatusType = 3;
inline constexpr std::uint8_t kDpiStage = 0x10;
inline constexpr std::uint8_t kPolling = 0x20;
inline constexpr std::uint8_t kWriteAck = 0x50;
inline constexpr std::uint8_t kSilent = 0x60;
inline constexpr std::uint8_t kLightMode = 0x70;
inline constexpr std::uint8_t kMouseEvent = 0x80;
inline constexpr std::uint8_t kBatteryBit = 0x40;
inline constexpr std::uint8_t kCharged = 2;
inline constexpr std::uint8_t kCharging = 3;
} // namespace status_code

// Code word: type | code << 8; value word: value | level << 8.
StatusPacket statusFromWords(std::uint16_t codeWord, std::uint16_t valueWord);
// Bytes 1 to 4 of an input report (byte 0 is the report id); empty when the report is shorter.
std::optional<StatusPacket> statusFromReport(std::span<const std::uint8_t> report);

enum class BatteryState { Charged, Charging, OnBattery };

struct BatteryReport {
    BatteryState state = BatteryState::OnBattery;
    // The level to show; empty when the packet's level is outside what the path accepts (or
    // the state is not OnBattery).
    std::optional<int> level;

    friend bool operator==(const BatteryReport&, const BatteryReport&) = default;
};

struct StatusUpdate {
    std::optional<int> stage; // index 0 to 7
    std::optional<int> pollingRate;
    std::optional<int> highSpeedPollingRate;
    std::optional<int> lightMode;
    bool showLightMode = false; // the lighting combo follows the new mode
    std::optional<bool> writeAcknowledged;
    std::optional<BatteryReport> battery;
    // The record was changed on the mouse and is to be saved. Never set for a packet that is
    // not of the status type, even when it named a stage.
    bool save = false;

    friend bool operator==(const StatusUpdate&, const StatusUpdate&) = default;
};

// The cable's packets are read by the 2.4 GHz rules.
StatusUpdate decodeStatus(Link path, const StatusPacket& packet);

} // namespace kestrova
