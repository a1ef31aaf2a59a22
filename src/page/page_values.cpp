/*
 * Converts between the numbers the mouse's record holds and what the page's controls show. The
 * labels go one way, scaling a stored value and putting words or units around it, while DPI and
 * colours also have a way back. Brightness and speed are clamped first, so a value out of range
 * shows as the nearest end of its scale.
 */
#include "page/page_values.h"

#include <algorithm>

#include "common/digit_filters.h"
#include "common/unicode_text.h"

namespace kestrova {

namespace {

constexpr int kBrightnessSteps = 15;
constexpr int kSpeedSteps = 10;

std::u16string percentLabel(int percent, TextLookup& texts)
{
    std::u16string text = texts.text("percent_value_text");
    const std::size_t at = text.find(u"%1");
    // A translation without the %1 mark still shows the number, in a plain form.
    if (at == std::u16string::npos)
        return decimalText(percent) + u" %";
    return text.replace(at, 2, decimalText(percent));
}

} // namespace

std::u16string dpiText(int stageValue) { return decimalText(static_cast<long long>(stageValue) * kMouse.dpiUnit); }

DpiEntry readDpiEdit(std::u16string_view editText)
{
    // Clamping comes before the division, so the stage value stays in range too: with a unit of
    // 50, 1234 becomes stage value 24 and the text 1200.
    const int dpi = std::clamp(leadingInteger(editText), kMinDpi, kMaxDpi);
    DpiEntry entry;
    entry.stageValue = dpi / kMouse.dpiUnit;
    entry.text = dpiText(entry.stageValue);
    return entry;
}

std::u16string lightOffLabel(int lightOffTimer, TextLookup& texts)
{
    return texts.text("sleep_timer_1_text") + decimalText(static_cast<long long>(lightOffTimer) * kLightOffUnitSeconds) +
           u" " + texts.text("sleep_timer_4_text");
}

std::u16string sleepLabel(int sleepTimer, TextLookup& texts)
{
    return texts.text("sleep_timer_3_text") + decimalText(sleepTimer) + u" " + texts.text("sleep_timer_2_text");
}

std::u16string debounceLabel(int debounceTime)
{
    return decimalText(static_cast<long long>(debounceTime) * kDebounceUnitMs) + u" ms";
}

std::u16string brightnessLabel(int lightBrightness, TextLookup& texts)
{
    const int level = std::clamp(lightBrightness, 0, kBrightnessSteps);
    // Adding half the step count rounds to the nearest percent: level 7 gives (700 + 7) / 15 = 47,
    // where plain division would give 46.
    return percentLabel((level * 100 + kBrightnessSteps / 2) / kBrightnessSteps, texts);
}

std::u16string speedLabel(int breathSpeed, TextLookup& texts)
{
    const int level = std::clamp(breathSpeed, 0, kSpeedSteps - 1);
    return percentLabel((level + 1) * 100 / kSpeedSteps, texts);
}

Argb opaqueColour(const Colour& c)
{
    return kOpaqueBlack | (static_cast<Argb>(c.red) << 16) | (static_cast<Argb>(c.green) << 8) | c.blue;
}

// Alpha is dropped, so only an opaque colour comes back unchanged through opaqueColour.
Colour storedColour(Argb argb) { return Colour{redOf(argb), greenOf(argb), blueOf(argb), 0}; }

} // namespace kestrova
