#include "protocol/profile_config.h"

namespace kestrova {

namespace {

Colour readColour(ConstBytes b, std::size_t at) { return Colour{b[at], b[at + 1], b[at + 2], b[at + 3]}; }

void writeColour(Bytes b, std::size_t at, const Colour& c)
{
    b[at] = c.red;
    b[at + 1] = c.green;
    b[at + 2] = c.blue;
    b[at + 3] = c.spare;
}

template <std::size_t N>
void readI32Array(ConstBytes b, std::size_t at, std::array<std::int32_t, N>& out)
{
    for (std::size_t i = 0; i < N; ++i)
        out[i] = readI32(b, at + 4 * i);
}

template <std::size_t N>
void writeI32Array(Bytes b, std::size_t at, const std::array<std::int32_t, N>& in)
{
    for (std::size_t i = 0; i < N; ++i)
        writeI32(b, at + 4 * i, in[i]);
}

} // namespace

ButtonBinding readButtonBinding(ConstBytes b)
{
    using namespace binding_layout;
    ButtonBinding s;
    s.buttonIndex = readU8(b, kButtonIndex);
    s.functionCode = readU8(b, kFunctionCode);
    s.reserved2 = readU8(b, kReserved2);
    s.shortcutKey = readU8(b, kShortcutKey);
    readRaw(b, kReserved4, s.reserved4);
    s.shortcutModifiers = readU8(b, kShortcutModifiers);
    s.reserved8 = readU16(b, kReserved8);
    readRaw(b, kReserved10, s.reserved10);
    s.macroMode = readU32(b, kMacroMode);
    readWide(b, kMacroName, s.macroName);
    s.macroRepeat = readU32(b, kMacroRepeat);
    s.macroActionCount = readU16(b, kMacroActionCount);
    readRaw(b, kReserved70, s.reserved70);
    s.macroListIndex = readI32(b, kMacroListIndex);
    s.reserved1076 = readI32(b, kReserved1076);
    readRaw(b, kReserved1080, s.reserved1080);
    s.macroExtra = readU32(b, kMacroExtra);
    readMacroActions(b.subspan(kMacroActions), s.macroActions);
    return s;
}

void writeButtonBinding(Bytes b, const ButtonBinding& s)
{
    using namespace binding_layout;
    writeU8(b, kButtonIndex, s.buttonIndex);
    writeU8(b, kFunctionCode, s.functionCode);
    writeU8(b, kReserved2, s.reserved2);
    writeU8(b, kShortcutKey, s.shortcutKey);
    writeRaw(b, kReserved4, s.reserved4);
    writeU8(b, kShortcutModifiers, s.shortcutModifiers);
    writeU16(b, kReserved8, s.reserved8);
    writeRaw(b, kReserved10, s.reserved10);
    writeU32(b, kMacroMode, s.macroMode);
    writeWide(b, kMacroName, s.macroName);
    writeU32(b, kMacroRepeat, s.macroRepeat);
    writeU16(b, kMacroActionCount, s.macroActionCount);
    writeRaw(b, kReserved70, s.reserved70);
    writeI32(b, kMacroListIndex, s.macroListIndex);
    writeI32(b, kReserved1076, s.reserved1076);
    writeRaw(b, kReserved1080, s.reserved1080);
    writeU32(b, kMacroExtra, s.macroExtra);
    writeMacroActions(b.subspan(kMacroActions), s.macroActions);
}

ProfileConfig readProfileConfig(ConstBytes b)
{
    using namespace profile_layout;
    ProfileConfig c;
    readWide(b, kProfileName, c.profileName);
    readWide(b, kReservedText1, c.reservedText1);
    readWide(b, kReservedText2, c.reservedText2);
    c.reserved2200 = readU32(b, kReserved2200);
    c.reserved2204 = readU32(b, kReserved2204);
    c.reserved2208 = readU32(b, kReserved2208);
    c.reserved2212 = readU32(b, kReserved2212);
    readRaw(b, kReserved2216, c.reserved2216);
    c.reserved2224 = readI32(b, kReserved2224);
    c.liftOffDistance = readI32(b, kLiftOffDistance);
    c.reserved2232 = readI32(b, kReserved2232);
    readRaw(b, kReserved2236, c.reserved2236);
    readI32Array(b, kDpiValue, c.dpiValue);
    readI32Array(b, kDpiValueCopy, c.dpiValueCopy);
    readI32Array(b, kStageEnabled, c.stageEnabled);
    c.lightBrightness = readI32(b, kLightBrightness);
    c.breathSpeed = readI32(b, kBreathSpeed);
    c.sleepTimer = readI32(b, kSleepTimer);
    c.lightOffTimer = readI32(b, kLightOffTimer);
    c.currentStage = readI32(b, kCurrentStage);
    c.pollingRate = readI32(b, kPollingRate);
    c.highSpeedPollingRate = readI32(b, kHighSpeedPollingRate);
    c.moveMode = readI32(b, kMoveMode);
    c.rippleControl = readI32(b, kRippleControl);
    c.angleSnap = readI32(b, kAngleSnap);
    c.motionSync = readI32(b, kMotionSync);
    c.lightMode = readI32(b, kLightMode);
    c.reserved2388 = readI32(b, kReserved2388);
    c.reserved2392 = readU32(b, kReserved2392);
    c.debounceTime = readI32(b, kDebounceTime);
    c.lightColour = readColour(b, kLightColour);
    for (std::size_t i = 0; i < kStageCount; ++i) {
        c.dpiColour[i] = readColour(b, kDpiColour + 4 * i);
        c.spareColour[i] = readColour(b, kSpareColour + 4 * i);
    }
    for (std::size_t s = 0; s < kButtonSlots; ++s)
        c.buttons[s] = readButtonBinding(b.subspan(kButtons + s * binding_layout::kSize, binding_layout::kSize));
    return c;
}

void writeProfileConfig(Bytes b, const ProfileConfig& c)
{
    using namespace profile_layout;
    writeWide(b, kProfileName, c.profileName);
    writeWide(b, kReservedText1, c.reservedText1);
    writeWide(b, kReservedText2, c.reservedText2);
    writeU32(b, kReserved2200, c.reserved2200);
    writeU32(b, kReserved2204, c.reserved2204);
    writeU32(b, kReserved2208, c.reserved2208);
    writeU32(b, kReserved2212, c.reserved2212);
    writeRaw(b, kReserved2216, c.reserved2216);
    writeI32(b, kReserved2224, c.reserved2224);
    writeI32(b, kLiftOffDistance, c.liftOffDistance);
    writeI32(b, kReserved2232, c.reserved2232);
    writeRaw(b, kReserved2236, c.reserved2236);
    writeI32Array(b, kDpiValue, c.dpiValue);
    writeI32Array(b, kDpiValueCopy, c.dpiValueCopy);
    writeI32Array(b, kStageEnabled, c.stageEnabled);
    writeI32(b, kLightBrightness, c.lightBrightness);
    writeI32(b, kBreathSpeed, c.breathSpeed);
    writeI32(b, kSleepTimer, c.sleepTimer);
    writeI32(b, kLightOffTimer, c.lightOffTimer);
    writeI32(b, kCurrentStage, c.currentStage);
    writeI32(b, kPollingRate, c.pollingRate);
    writeI32(b, kHighSpeedPollingRate, c.highSpeedPollingRate);
    writeI32(b, kMoveMode, c.moveMode);
    writeI32(b, kRippleControl, c.rippleControl);
    writeI32(b, kAngleSnap, c.angleSnap);
    writeI32(b, kMotionSync, c.motionSync);
    writeI32(b, kLightMode, c.lightMode);
    writeI32(b, kReserved2388, c.reserved2388);
    writeU32(b, kReserved2392, c.reserved2392);
    writeI32(b, kDebounceTime, c.debounceTime);
    writeColour(b, kLightColour, c.lightColour);
    for (std::size_t i = 0; i < kStageCount; ++i) {
        writeColour(b, kDpiColour + 4 * i, c.dpiColour[i]);
        writeColour(b, kSpareColour + 4 * i, c.spareColour[i]);
    }
    for (std::size_t s = 0; s < kButtonSlots; ++s)
        writeButtonBinding(b.subspan(kButtons + s * binding_layout::kSize, binding_layout::kSize), c.buttons[s]);
}

std::vector<std::uint8_t> profileImage(const ProfileConfig& c)
{
    std::vector<std::uint8_t> image(profile_layout::kSize);
    writeProfileConfig(image, c);
    return image;
}

bool sameImage(const ProfileConfig& a, const ProfileConfig& b) { return profileImage(a) == profileImage(b); }

} // namespace kestrova
