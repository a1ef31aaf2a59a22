/*
 * Turns the mouse's status packets into a StatusUpdate and keeps no state between calls. A packet
 * is unpacked from two 16-bit words or from an input report; decodeStatus then reads a stage from
 * it, stops there unless the packet has the status type, and otherwise follows one branch chosen
 * by the code. The connection goes along to the helpers because the same bytes mean different
 * things on different paths. A field left empty in the result means the packet gave no usable
 * value for it.
 */
#include "protocol/status_decoder.h"

#include "protocol/mouse_description.h"

namespace kestrova {

namespace {

using namespace status_code;

std::optional<int> stageOf(Link path, std::uint8_t value)
{
    // The receivers of the 2.4 GHz kind and Bluetooth send the stage times 16.
    if (path == Link::Receiver24 || path == Link::Bluetooth) {
        // The division drops remainders: 48 gives index 2, and 40 gives index 1 just as 32 does.
        if (value >= 16 && value <= 128)
            return value / 16 - 1;
        return std::nullopt;
    }
    // The other receivers count stages from 1, so 1 to 8 become indexes 0 to 7.
    if (value >= 1 && value <= 8)
        return value - 1;
    return std::nullopt;
}

// An interval code the mouse does not use counts as its fastest option.
int pollingFromValueWord(std::uint16_t valueWord)
{
    return kMouse.pollingOption(valueWord).value_or(static_cast<int>(kMouse.pollingIntervalCodes.size()) - 1);
}

// Polling and lighting codes; false when the packet changed nothing.
bool decodeSetting(Link path, const StatusPacket& p, StatusUpdate& u)
{
    // Level is the high byte: value 0x04 with level 0x01 makes 0x0104.
    const std::uint16_t valueWord = static_cast<std::uint16_t>(p.value | p.level << 8);
    const int low = p.value & 0x0F;
    const int high = p.value >> 4;
    if (p.code == kPolling) {
        switch (path) {
        case Link::Cable:
        case Link::Receiver24: u.pollingRate = pollingFromValueWord(valueWord); return true;
        case Link::Bluetooth: return false;
        case Link::Receiver4kA:
            if (high >= 1 && high <= 7)
                u.highSpeedPollingRate = high - 1;
            break;
        case Link::Receiver4kB:
            // This receiver packs two rates into one byte: 0x32 sets pollingRate to 1 from the low
            // half and highSpeedPollingRate to 2 from the high half. A half out of range leaves
            // its field empty.
            if (low >= 1 && low <= 4)
                u.pollingRate = low - 1;
            if (high >= 1 && high <= 7)
                u.highSpeedPollingRate = high - 1;
            break;
        }
        // Tests whether either field was filled, not its number, so a rate of index 0 still counts
        // as a change.
        return u.pollingRate || u.highSpeedPollingRate;
    }
    // Lighting mode.
    if (path == Link::Receiver4kA) {
        // The whole word is tested, so a nonzero level is refused too: value 3 with level 1 is
        // 0x0103.
        if (valueWord > 7)
            return false;
        u.lightMode = p.value;
        return true;
    }
    u.lightMode = p.value;
    u.showLightMode = true;
    return true;
}

BatteryReport decodeBattery(Link path, const StatusPacket& p)
{
    if (p.value == kCharged)
        return {BatteryState::Charged, 100};
    if (p.value == kCharging)
        return {BatteryState::Charging, std::nullopt};
    // A level of 0 is a reading over Bluetooth; on the other paths it gives no level.
    const int lowest = path == Link::Bluetooth ? 0 : 1;
    if (p.level >= lowest && p.level <= 100)
        return {BatteryState::OnBattery, p.level};
    return {BatteryState::OnBattery, std::nullopt};
}

} // namespace

StatusPacket statusFromWords(std::uint16_t codeWord, std::uint16_t valueWord)
{
    // The low byte comes first: code word 0x1003 is type 3, code 0x10.
    return {static_cast<std::uint8_t>(codeWord), static_cast<std::uint8_t>(codeWord >> 8),
            static_cast<std::uint8_t>(valueWord), static_cast<std::uint8_t>(valueWord >> 8)};
}

std::optional<StatusPacket> statusFromReport(std::span<const std::uint8_t> report)
{
    if (report.size() < 5)
        return std::nullopt;
    return StatusPacket{report[1], report[2], report[3], report[4]};
}

StatusUpdate decodeStatus(Link link, const StatusPacket& p)
{
    const Link path = link == Link::Cable ? Link::Receiver24 : link;
    StatusUpdate u;
    bool changed = false;
    // The stage is taken from any packet type; only a status packet is saved.
    if (p.code == kDpiStage) {
        u.stage = stageOf(path, p.value);
        changed = u.stage.has_value();
    }
    // Leaves before save is set, so a stage named by another packet type is handed on with save
    // still false.
    if (p.type != kStatusType)
        return u;

    // The order of the tests matters: 0x50, 0x60 and 0x70 all contain the battery bit 0x40, so
    // they must be matched before it. For Receiver4kB, 0x60 and 0x70 skip their own branches and
    // are read as battery packets.
    const bool familyB = path == Link::Receiver4kB;
    if (p.code == kPolling) {
        changed = decodeSetting(path, p, u) || changed;
    } else if (p.code == kWriteAck) {
        u.writeAcknowledged = p.value == 0;
    } else if (p.code == kSilent && !familyB) {
        // Reports nothing the program uses.
    } else if (p.code == kLightMode && !familyB) {
        changed = decodeSetting(path, p, u) || changed;
    } else if (p.code & kBatteryBit) {
        u.battery = decodeBattery(path, p);
    } else if (p.code == kMouseEvent && !familyB) {
        // Something happened on the mouse that the record does not hold; save all the same.
        const std::uint16_t valueWord = static_cast<std::uint16_t>(p.value | p.level << 8);
        if (valueWord >= 1 && valueWord <= 5)
            changed = true;
    }
    u.save = changed;
    return u;
}

} // namespace kestrova
