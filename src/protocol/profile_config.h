#pragma once
// One profile's whole configuration of the mouse, and the button bindings inside it. The byte
// image (101,540 bytes, little-endian) is the record format of pro.data and of .pro files; it is
// produced and read only by writeProfileConfig/readProfileConfig, which walk the field lists below.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "protocol/byte_io.h"
#include "protocol/macro_record.h"
#include "protocol/record_fields.h"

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

template <>
struct RecordFields<Colour> {
    static constexpr std::tuple list{&Colour::red, &Colour::green, &Colour::blue, &Colour::spare};
};

// The stored order of a binding's fields; each takes its own size.
template <>
struct RecordFields<ButtonBinding> {
    using B = ButtonBinding;
    static constexpr std::tuple list{
        &B::buttonIndex, &B::functionCode,   &B::reserved2,        &B::shortcutKey,    &B::reserved4,
        &B::shortcutModifiers, &B::reserved8, &B::reserved10,      &B::macroMode,      &B::macroName,
        &B::macroRepeat, &B::macroActionCount, &B::reserved70,     &B::macroListIndex, &B::reserved1076,
        &B::reserved1080, &B::macroExtra,    &B::macroActions,
    };
};

// The stored order of the record's fields; each takes its own size.
template <>
struct RecordFields<ProfileConfig> {
    using C = ProfileConfig;
    static constexpr std::tuple list{
        &C::profileName,    &C::reservedText1,  &C::reservedText2,  &C::reserved2200,  &C::reserved2204,
        &C::reserved2208,   &C::reserved2212,   &C::reserved2216,   &C::reserved2224,  &C::liftOffDistance,
        &C::reserved2232,   &C::reserved2236,   &C::dpiValue,       &C::dpiValueCopy,  &C::stageEnabled,
        &C::lightBrightness, &C::breathSpeed,   &C::sleepTimer,     &C::lightOffTimer, &C::currentStage,
        &C::pollingRate,    &C::highSpeedPollingRate, &C::moveMode, &C::rippleControl, &C::angleSnap,
        &C::motionSync,     &C::lightMode,      &C::reserved2388,   &C::reserved2392,  &C::debounceTime,
        &C::lightColour,    &C::dpiColour,      &C::spareColour,    &C::buttons,
    };
};

namespace binding_layout {
inline constexpr std::size_t kFunctionCode = fieldOffset<ButtonBinding>(&ButtonBinding::functionCode);
inline constexpr std::size_t kMacroActionCount = fieldOffset<ButtonBinding>(&ButtonBinding::macroActionCount);
inline constexpr std::size_t kSize = storedSize<ButtonBinding>();
// The image as the mouse's files have always held it.
static_assert(kFunctionCode == 1 && kMacroActionCount == 68 && kSize == 4128);
static_assert(fieldOffset<ButtonBinding>(&ButtonBinding::shortcutModifiers) == 7);
static_assert(fieldOffset<ButtonBinding>(&ButtonBinding::macroName) == 16);
static_assert(fieldOffset<ButtonBinding>(&ButtonBinding::macroListIndex) == 1072);
static_assert(fieldOffset<ButtonBinding>(&ButtonBinding::macroActions) == 1088);
} // namespace binding_layout

namespace profile_layout {
inline constexpr std::size_t kButtons = fieldOffset<ProfileConfig>(&ProfileConfig::buttons);
inline constexpr std::size_t kSize = storedSize<ProfileConfig>();
static_assert(kSize == 101540 && kButtons == 2468);
static_assert(fieldOffset<ProfileConfig>(&ProfileConfig::reserved2200) == 2200);
static_assert(fieldOffset<ProfileConfig>(&ProfileConfig::liftOffDistance) == 2228);
static_assert(fieldOffset<ProfileConfig>(&ProfileConfig::dpiValue) == 2244);
static_assert(fieldOffset<ProfileConfig>(&ProfileConfig::lightBrightness) == 2340);
static_assert(fieldOffset<ProfileConfig>(&ProfileConfig::lightMode) == 2384);
static_assert(fieldOffset<ProfileConfig>(&ProfileConfig::lightColour) == 2400);
} // namespace profile_layout

using ProfileImage = std::array<std::uint8_t, profile_layout::kSize>;

ButtonBinding readButtonBinding(ConstBytes image);
void writeButtonBinding(Bytes image, const ButtonBinding& binding);

// image must hold at least profile_layout::kSize bytes.
ProfileConfig readProfileConfig(ConstBytes image);
// The same into a record the caller keeps: a record is 100 KB, too large for a stack copy that
// stays resident.
void readProfileConfig(ConstBytes image, ProfileConfig& into);
void writeProfileConfig(Bytes image, const ProfileConfig& config);
std::vector<std::uint8_t> profileImage(const ProfileConfig& config);

// Byte comparison of two whole records.
bool sameImage(const ProfileConfig& a, const ProfileConfig& b);

// The slot of button s (1 to 24).
inline ButtonBinding& buttonSlot(ProfileConfig& c, std::size_t s) { return c.buttons.at(s - 1); }
inline const ButtonBinding& buttonSlot(const ProfileConfig& c, std::size_t s) { return c.buttons.at(s - 1); }

} // namespace kestrova
