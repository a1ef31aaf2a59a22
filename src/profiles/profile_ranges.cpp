/*
 * Repairs a profile record in place and keeps a list of what it changed. Each correcting pass
 * takes the record and one shared Corrections object, and writes an entry there for every change
 * it makes. The bool answers are nothing more than whether that list is non-empty, so a change
 * made without an entry would be reported as no change. The full correction runs all four passes;
 * the read-back variant runs the stage and settings passes alone.
 */
#include "profiles/profile_ranges.h"

#include <algorithm>
#include <memory>

#include "common/unicode_text.h"
#include "profiles/profile_defaults.h"
#include "protocol/button_functions.h"

namespace kestrova {

namespace {

std::string rangeText(SettingRange range)
{
    return std::to_string(range.lowest) + " to " + std::to_string(range.highest);
}

std::string indexed(const char* name, std::size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

// Writes down each correction as it is made.
class Corrections {
public:
    void clamp(std::string field, std::int32_t& value, SettingRange range)
    {
        // A value already in range leaves no entry. With range 0 to 15, a held 20 is listed as
        // "20" against "0 to 15" and then becomes 15; the text is made before the value is
        // overwritten.
        const std::int32_t kept = std::clamp(value, range.lowest, range.highest);
        if (kept == value)
            return;
        add(std::move(field), std::to_string(value), rangeText(range));
        value = kept;
    }
    void add(std::string field, std::string held, std::string rule)
    {
        list_.push_back({std::move(field), std::move(held), std::move(rule)});
    }
    // Moves the list out, so it is called once, after the last pass.
    std::vector<ProfileCorrection> take() { return std::move(list_); }

private:
    std::vector<ProfileCorrection> list_;
};

// The length of the name up to its first unit that is not text, or to its end.
std::size_t textLength(const WideField<100>& name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c == 0)
            return i;
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const bool nonCharacter = c == 0xFFFE || c == 0xFFFF || (c >= 0xFDD0 && c <= 0xFDEF);
        // A high surrogate in the last unit has no partner left to read and counts as lone.
        const bool pairStart = isHighSurrogate(c) && i + 1 < name.size() && isLowSurrogate(name[i + 1]);
        if (control || nonCharacter || isLowSurrogate(c) || (isHighSurrogate(c) && !pairStart))
            return i;
        // Steps over the low half, which the next round would otherwise take for a lone surrogate
        // and cut the name there.
        if (pairStart)
            ++i;
    }
    return name.size();
}

void correctName(WideField<100>& name, Corrections& out)
{
    const auto zero = std::find(name.begin(), name.end(), u'\0');
    const auto end = static_cast<std::size_t>(zero - name.begin());
    // Equal to end when everything before the zero is text, smaller when something in it is not.
    // Without a zero, end is the full 100 units, so the early return below is not taken.
    const std::size_t length = textLength(name);
    // What follows the terminating zero is left as the file has it.
    if (length == end && end > 0 && end < name.size())
        return;
    // A name fills at most 99 units and ends with a zero.
    const std::size_t kept = std::min(length, name.size() - 1);
    out.add("profileName", end == 0 ? "empty" : "text that is not a name", "a name of text");
    // Clears from the cut up to the old zero. For "A", a tab, "B", zero: end is 3, length and kept
    // are 1, and units 1 and 2 become zero.
    std::fill(name.begin() + static_cast<std::ptrdiff_t>(kept), zero, u'\0');
    if (kept == 0)
        setWideText(name, kCorrectedProfileName);
}

void correctStages(ProfileConfig& r, Corrections& out)
{
    for (std::size_t i = 0; i < kStageCount; ++i) {
        out.clamp(indexed("dpiValue", i), r.dpiValue[i], kStageValueRange);
        out.clamp(indexed("dpiValueCopy", i), r.dpiValueCopy[i], kStageValueRange);
        out.clamp(indexed("stageEnabled", i), r.stageEnabled[i], kSwitchRange);
        // Tested after the clamps, which leave the flag at 0 or 1 and the value at 0 or more: a
        // stage held as value -5, flag 7 becomes 0 and 1, and is then disabled here.
        if (r.stageEnabled[i] == 1 && r.dpiValue[i] == 0) {
            out.add(indexed("stageEnabled", i), "enabled at 0 DPI", "disabled, or a value of 50 DPI or more");
            r.stageEnabled[i] = 0;
        }
    }
    // Runs after the loop because the loop itself may have disabled the last enabled stage.
    if (std::none_of(r.stageEnabled.begin(), r.stageEnabled.end(), [](std::int32_t e) { return e == 1; })) {
        out.add("stageEnabled", "no stage enabled", "at least one enabled stage (the default stages are taken)");
        // A record is 101,540 bytes: not on the stack of whichever thread corrects one.
        const auto defaults = std::make_unique<ProfileConfig>(defaultProfile(u""));
        // Values and flags are taken together; default flags over the old values could enable a
        // stage at 0.
        r.dpiValue = defaults->dpiValue;
        r.dpiValueCopy = defaults->dpiValueCopy;
        r.stageEnabled = defaults->stageEnabled;
    }
    out.clamp("currentStage", r.currentStage, kCurrentStageRange);
}

void correctButtons(ProfileConfig& r, Corrections& out)
{
    for (std::size_t slot = 1; slot <= kButtonCount; ++slot) {
        ButtonBinding& binding = buttonSlot(r, slot);
        const std::string field = "button " + std::to_string(slot);
        // An unknown code replaces the whole binding, macro included, so the action count needs
        // checking only for known functions.
        if (!findButtonFunction(binding.functionCode)) {
            out.add(field, "function " + std::to_string(binding.functionCode), "a known function");
            binding = defaultButtonBinding(slot);
        } else if (binding.macroActionCount > kMaxMacroActions) {
            out.add(field, std::to_string(binding.macroActionCount) + " macro actions",
                    "at most " + std::to_string(kMaxMacroActions));
            binding.macroActionCount = static_cast<std::uint16_t>(kMaxMacroActions);
        }
    }
    // Passing button 1's own code asks about the record as it stands. It comes after the loop,
    // since resetting a binding can add or remove a left click.
    if (!keepsOneLeftClick(r, 0, buttonSlot(r, 1).functionCode)) {
        out.add("button 1", "no left click among buttons 1 to 16", "a left click");
        buttonSlot(r, 1) = defaultButtonBinding(1);
    }
}

void correctSettings(ProfileConfig& r, Corrections& out)
{
    // Member pointers let one loop clamp every plain setting; a setting without a row here is not
    // checked by this pass.
    const std::pair<const char*, std::pair<std::int32_t ProfileConfig::*, SettingRange>> settings[] = {
        {"lightBrightness", {&ProfileConfig::lightBrightness, kBrightnessRange}},
        {"breathSpeed", {&ProfileConfig::breathSpeed, kBreathSpeedRange}},
        {"sleepTimer", {&ProfileConfig::sleepTimer, kSleepTimerRange}},
        {"lightOffTimer", {&ProfileConfig::lightOffTimer, kLightOffTimerRange}},
        {"debounceTime", {&ProfileConfig::debounceTime, kDebounceRange}},
        {"pollingRate", {&ProfileConfig::pollingRate, kPollingRateRange}},
        {"highSpeedPollingRate", {&ProfileConfig::highSpeedPollingRate, kHighSpeedPollingRateRange}},
        {"lightMode", {&ProfileConfig::lightMode, kLightModeRange}},
        {"moveMode", {&ProfileConfig::moveMode, kSwitchRange}},
        {"liftOffDistance", {&ProfileConfig::liftOffDistance, kSwitchRange}},
        {"rippleControl", {&ProfileConfig::rippleControl, kSwitchRange}},
        {"angleSnap", {&ProfileConfig::angleSnap, kSwitchRange}},
        {"motionSync", {&ProfileConfig::motionSync, kSwitchRange}},
    };
    for (const auto& [name, setting] : settings)
        out.clamp(name, r.*setting.first, setting.second);
}

} // namespace

bool keepsOneLeftClick(const ProfileConfig& record, std::size_t button, std::uint8_t newCode)
{
    for (std::size_t slot = 1; slot <= kLeftClickRuleButtons; ++slot) {
        // Slots count from 1 and button from 0, so button 0 replaces slot 1. A button of 16 or
        // more matches no slot here, and newCode then has no effect on the answer.
        const std::uint8_t code = slot == button + 1 ? newCode : buttonSlot(record, slot).functionCode;
        if (code == kFunctionLeftClick)
            return true;
    }
    return false;
}

std::vector<ProfileCorrection> correctProfile(ProfileConfig& r)
{
    Corrections out;
    // The four passes touch separate fields, so their order decides only the order of the returned
    // entries.
    correctName(r.profileName, out);
    correctStages(r, out);
    correctSettings(r, out);
    correctButtons(r, out);
    return out.take();
}

bool bringReadBackIntoRange(ProfileConfig& r)
{
    Corrections out;
    correctStages(r, out);
    correctSettings(r, out);
    return !out.take().empty();
}

bool bringProfileIntoRange(ProfileConfig& record) { return !correctProfile(record).empty(); }

} // namespace kestrova
