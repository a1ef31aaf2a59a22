#include "protocol/apply_profile.h"

#include "protocol/button_functions.h"
#include "protocol/settings_reports.h"

namespace kestrova {

namespace {

bool dpiGroupDiffers(const ProfileConfig& a, const ProfileConfig& b)
{
    return a.currentStage != b.currentStage || a.reserved2224 != b.reserved2224 ||
           a.liftOffDistance != b.liftOffDistance || a.reserved2232 != b.reserved2232 ||
           a.rippleControl != b.rippleControl || a.angleSnap != b.angleSnap || a.motionSync != b.motionSync ||
           a.dpiValue != b.dpiValue || a.dpiValueCopy != b.dpiValueCopy || a.stageEnabled != b.stageEnabled ||
           a.dpiColour != b.dpiColour;
}

bool lightingGroupDiffers(const ProfileConfig& a, const ProfileConfig& b)
{
    return a.lightMode != b.lightMode || a.reserved2388 != b.reserved2388 || a.breathSpeed != b.breathSpeed ||
           a.lightBrightness != b.lightBrightness || a.debounceTime != b.debounceTime ||
           a.lightColour != b.lightColour || a.sleepTimer != b.sleepTimer || a.lightOffTimer != b.lightOffTimer;
}

bool macroDiffers(const ButtonBinding& a, const ButtonBinding& b)
{
    return a.macroRepeat != b.macroRepeat || a.macroMode != b.macroMode || a.macroExtra != b.macroExtra ||
           a.macroActions != b.macroActions;
}

} // namespace

ChangeSet detectChanges(const ProfileConfig& selected, const ProfileConfig& last, bool fullApply)
{
    ChangeSet c;
    if (fullApply) {
        c.dpi = c.lighting = c.polling = c.buttons = true;
        c.macros.fill(true);
        return c;
    }
    c.dpi = dpiGroupDiffers(selected, last);
    c.polling = selected.pollingRate != last.pollingRate || selected.highSpeedPollingRate != last.highSpeedPollingRate;
    c.lighting = lightingGroupDiffers(selected, last);
    c.buttons = selected.buttons != last.buttons;
    for (std::size_t s = 0; s < kButtonCount; ++s)
        c.macros[s] = macroDiffers(selected.buttons[s], last.buttons[s]);
    return c;
}

void applyProfile(const ProfileConfig& selected, const ProfileConfig& lastApplied, bool fullApply,
                  const ReportWriter& writeReport)
{
    const ChangeSet changes = detectChanges(selected, lastApplied, fullApply);
    writeReport(prologueReport());
    if (changes.dpi)
        writeReport(dpiReport(selected));
    if (changes.lighting)
        writeReport(lightingReport(selected));
    if (changes.polling)
        writeReport(pollingReport(selected));
    if (changes.buttons)
        writeReport(buttonReport(selected));
    for (std::size_t s = 0; s < kButtonCount; ++s) {
        const ButtonBinding& b = selected.buttons[s];
        if (b.functionCode == kFunctionMacro && changes.macros[s])
            sendMacroPages(b, macroStartPage[s], [&](std::span<const std::uint8_t> page) { writeReport(page); });
    }
}

} // namespace kestrova
