/*
 * Fills a profile record with default values taken from the constant tables below and from
 * literals. defaultProfile builds a fresh record, runs the full reset over it and then sets the
 * name. The full reset and the DPI-only reset copy the same tables, so a change to a table reaches
 * both. Neither reset writes profileName, so the caller sets or keeps it.
 */
#include "profiles/profile_defaults.h"

#include "protocol/button_functions.h"

namespace kestrova {

namespace {

// The last two entries are 0 and belong to the stages switched off in kDefaultStageEnabled; change
// the two tables together, or an enabled stage starts with the value 0.
constexpr std::array<std::int32_t, kStageCount> kDefaultDpi{16, 32, 48, 96, 200, 520, 0, 0};
constexpr std::array<std::int32_t, kStageCount> kDefaultStageEnabled{1, 1, 1, 1, 1, 1, 0, 0};

constexpr std::array<Colour, kStageCount> kDefaultDpiColours{{
    {255, 0, 0, 0},
    {0, 255, 0, 0},
    {0, 0, 255, 0},
    {0, 255, 255, 0},
    {255, 255, 0, 0},
    {255, 0, 255, 0},
    {255, 64, 0, 0},
    {255, 255, 255, 0},
}};

constexpr std::array<Colour, kStageCount> kDefaultSpareColours{{
    {255, 0, 0, 0},
    {0, 255, 0, 0},
    {0, 0, 255, 0},
    {255, 0, 255, 0},
    {255, 255, 0, 0},
    {255, 255, 255, 0},
    {255, 255, 255, 0},
    {255, 128, 0, 0},
}};

// The reserved words at 2208 and 2392 are single bytes in the image; the reset writes only
// that byte and leaves the three after it as they were.
constexpr std::uint32_t withLowByte(std::uint32_t word, std::uint8_t low) { return (word & 0xFFFFFF00u) | low; }

} // namespace

void resetProfileToDefaults(ProfileConfig& c)
{
    c.reservedText1.fill(0);
    c.reservedText2.fill(0);
    c.reserved2200 = 420;
    c.reserved2204 = 3;
    // Reads the word the record already holds, so the record must be initialised before the reset:
    // 0x11223344 becomes 0x11223300 here.
    c.reserved2208 = withLowByte(c.reserved2208, 0);
    c.reserved2212 = 6;
    c.reserved2224 = 0;
    c.liftOffDistance = 0;
    c.reserved2232 = 0;
    c.dpiValue = kDefaultDpi;
    c.dpiValueCopy = kDefaultDpi;
    c.stageEnabled = kDefaultStageEnabled;
    c.lightBrightness = 8;
    c.breathSpeed = 6;
    c.sleepTimer = 6;
    c.lightOffTimer = 2;
    // Counted from 0, so this is the second stage, whose value in kDefaultDpi is 32.
    c.currentStage = 1;
    c.pollingRate = 3;
    c.highSpeedPollingRate = 3;
    c.rippleControl = 1;
    c.angleSnap = 0;
    c.motionSync = 1;
    c.lightMode = 3;
    c.reserved2388 = 3;
    c.reserved2392 = withLowByte(c.reserved2392, 1);
    c.debounceTime = 4;
    c.lightColour = Colour{0, 255, 0, 0};
    c.dpiColour = kDefaultDpiColours;
    c.spareColour = kDefaultSpareColours;
    // Slots count from 1, hence the inclusive end.
    for (std::size_t slot = 1; slot <= kButtonSlots; ++slot)
        buttonSlot(c, slot) = defaultButtonBinding(slot);
}

void resetDpiStagesToDefaults(ProfileConfig& c)
{
    c.currentStage = 1;
    c.dpiValue = kDefaultDpi;
    c.dpiValueCopy = kDefaultDpi;
    c.stageEnabled = kDefaultStageEnabled;
    c.dpiColour = kDefaultDpiColours;
}

ProfileConfig defaultProfile(std::u16string_view name)
{
    // Has to start zeroed: the reset skips some fields and takes the upper three bytes of two
    // reserved words from here.
    ProfileConfig c;
    resetProfileToDefaults(c);
    setWideText(c.profileName, name);
    return c;
}

} // namespace kestrova
