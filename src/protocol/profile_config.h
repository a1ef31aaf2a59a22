#pragma once
// One profile's whole configuration of the mouse, and the button bindings inside it. The byte
// image (101,540 bytes, little-endian) is the record format of pro.data and of .pro files; it is
// produced and read only by writeProfileConfig/readProfileConfig, field by field at fixed offsets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/byte_io.h"
#include "protocol/macro_record.h"

namespace kestrova {

inline constexpr std::size_t kStageCount = 8;
inline constexpr std::size_t kButtonSlots = 24;
inline constexpr std::size_t kButtonCount = 18;

// Red, green, blue and a fourth byte that is normally zero.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t spare = 0;

    friend bool operator==(const Colour&, const Colour&) = default;
};

struct ButtonBinding {
    std::uint8_t buttonIndex = 0;
    std::uint8_t functionCode = 0;
    std::uint8_t reserved2 = 0;
    std::uint8_t shortcutKey = 0;
    std::array<std::uint8_t, 3> reserved4{};
    std::uint8_t shortcutModifiers = 0;
    std::uint16_t reserved8 = 0;
    std::array<std::uint8_t, 2> reserved10{};
    std::uint32_t macroMode = 0;
    WideField<24> macroName{};
    std::uint32_t macroRepeat = 0;
    std::uint16_t macroActionCount = 0;
    std::array<std::uint8_t, 1002> reserved70{};
    std::int32_t macroListIndex = 0;
    std::int32_t reserved1076 = 0;
    std::array<std::uint8_t, 4> reserved1080{};
    std::uint32_t macroExtra = 0;
    MacroActions macroActions{};

    friend bool operator==(const ButtonBinding&, const ButtonBinding&) = default;
};

namespace binding_layout {
inline constexpr std::size_t kButtonIndex = 0;
inline constexpr std::size_t kFunctionCode = 1;
inline constexpr std::size_t kReserved2 = 2;
inline constexpr std::size_t kShortcutKey = 3;
inline constexpr std::size_t kReserved4 = 4;
inline constexpr std::size_t kShortcutModifiers = 7;
inline constexpr std::size_t kReserved8 = 8;
inline constexpr std::size_t kReserved10 = 10;
inline constexpr std::size_t kMacroMode = 12;
inline constexpr std::size_t kMacroName = 16;
inline constexpr std::size_t kMacroRepeat = 64;
inline constexpr std::size_t kMacroActionCount = 68;
inline constexpr std::size_t kReserved70 = 70;
inline constexpr std::size_t kMacroListIndex = 1072;
inline constexpr std::size_t kReserved1076 = 1076;
inline constexpr std::size_t kReserved1080 = 1080;
inline constexpr std::size_t kMacroExtra = 1084;
inline constexpr std::size_t kMacroActions = 1088;
inline constexpr std::size_t kSize = 4128;
static_assert(kMacroName + 24 * 2 == kMacroRepeat);
static_assert(kReserved70 + 1002 == kMacroListIndex);
static_assert(kMacroActions + kMaxMacroActions * macro_action_layout::kSize == kSize);
} // namespace binding_layout

struct ProfileConfig {
    WideField<100> profileName{};
    WideField<500> reservedText1{};
    WideField<500> reservedText2{};
    std::uint32_t reserved2200 = 0;
    std::uint32_t reserved2204 = 0;
    std::uint32_t reserved2208 = 0; // one byte in use; the other three stay as stored
    std::uint32_t reserved2212 = 0;
    std::array<std::uint8_t, 8> reserved2216{};
    std::int32_t reserved2224 = 0;
    std::int32_t liftOffDistance = 0;
    std::int32_t reserved2232 = 0;
    std::array<std::uint8_t, 8> reserved2236{};
    std::array<std::int32_t, kStageCount> dpiValue{};
    std::array<std::int32_t, kStageCount> dpiValueCopy{};
    std::array<std::int32_t, kStageCount> stageEnabled{};
    std::int32_t lightBrightness = 0;
    std::int32_t breathSpeed = 0;
    std::int32_t sleepTimer = 0;
    std::int32_t lightOffTimer = 0;
    std::int32_t currentStage = 0;
    std::int32_t pollingRate = 0;
    std::int32_t highSpeedPollingRate = 0;
    std::int32_t moveMode = 0;
    std::int32_t rippleControl = 0;
    std::int32_t angleSnap = 0;
    std::int32_t motionSync = 0;
    std::int32_t lightMode = 0;
    std::int32_t reserved2388 = 0;
    std::uint32_t reserved2392 = 0; // one byte in use; the other three stay as stored
    std::int32_t debounceTime = 0;
    Colour lightColour{};
    std::array<Colour, kStageCount> dpiColour{};
    std::array<Colour, kStageCount> spareColour{};
    std::array<ButtonBinding, kButtonSlots> buttons{};

    friend bool operator==(const ProfileConfig&, const ProfileConfig&) = default;
};

namespace profile_layout {
inline constexpr std::size_t kProfileName = 0;
inline constexpr std::size_t kReservedText1 = 200;
inline constexpr std::size_t kReservedText2 = 1200;
inline constexpr std::size_t kReserved2200 = 2200;
inline constexpr std::size_t kReserved2204 = 2204;
inline constexpr std::size_t kReserved2208 = 2208;
inline constexpr std::size_t kReserved2212 = 2212;
inline constexpr std::size_t kReserved2216 = 2216;
inline constexpr std::size_t kReserved2224 = 2224;
inline constexpr std::size_t kLiftOffDistance = 2228;
inline constexpr std::size_t kReserved2232 = 2232;
inline constexpr std::size_t kReserved2236 = 2236;
inline constexpr std::size_t kDpiValue = 2244;
inline constexpr std::size_t kDpiValueCopy = 2276;
inline constexpr std::size_t kStageEnabled = 2308;
inline constexpr std::size_t kLightBrightness = 2340;
inline constexpr std::size_t kBreathSpeed = 2344;
inline constexpr std::size_t kSleepTimer = 2348;
inline constexpr std::size_t kLightOffTimer = 2352;
inline constexpr std::size_t kCurrentStage = 2356;
inline constexpr std::size_t kPollingRate = 2360;
inline constexpr std::size_t kHighSpeedPollingRate = 2364;
inline constexpr std::size_t kMoveMode = 2368;
inline constexpr std::size_t kRippleControl = 2372;
inline constexpr std::size_t kAngleSnap = 2376;
inline constexpr std::size_t kMotionSync = 2380;
inline constexpr std::size_t kLightMode = 2384;
inline constexpr std::size_t kReserved2388 = 2388;
inline constexpr std::size_t kReserved2392 = 2392;
inline constexpr std::size_t kDebounceTime = 2396;
inline constexpr std::size_t kLightColour = 2400;
inline constexpr std::size_t kDpiColour = 2404;
inline constexpr std::size_t kSpareColour = 2436;
inline constexpr std::size_t kButtons = 2468;
inline constexpr std::size_t kSize = 101540;
static_assert(kReservedText1 == kProfileName + 100 * 2);
static_assert(kReservedText2 == kReservedText1 + 500 * 2);
static_assert(kReserved2200 == kReservedText2 + 500 * 2);
static_assert(kDpiValueCopy == kDpiValue + kStageCount * 4);
static_assert(kStageEnabled == kDpiValueCopy + kStageCount * 4);
static_assert(kLightBrightness == kStageEnabled + kStageCount * 4);
static_assert(kSpareColour == kDpiColour + kStageCount * 4);
static_assert(kButtons == kSpareColour + kStageCount * 4);
static_assert(kButtons + kButtonSlots * binding_layout::kSize == kSize);
} // namespace profile_layout

using ProfileImage = std::array<std::uint8_t, profile_layout::kSize>;

ButtonBinding readButtonBinding(ConstBytes image);
void writeButtonBinding(Bytes image, const ButtonBinding& binding);

// image must hold at least profile_layout::kSize bytes.
ProfileConfig readProfileConfig(ConstBytes image);
void writeProfileConfig(Bytes image, const ProfileConfig& config);
std::vector<std::uint8_t> profileImage(const ProfileConfig& config);

// Byte comparison of two whole records.
bool sameImage(const ProfileConfig& a, const ProfileConfig& b);

// The slot of button s (1 to 24).
inline ButtonBinding& buttonSlot(ProfileConfig& c, std::size_t s) { return c.buttons.at(s - 1); }
inline const ButtonBinding& buttonSlot(const ProfileConfig& c, std::size_t s) { return c.buttons.at(s - 1); }

} // namespace kestrova
