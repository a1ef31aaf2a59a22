#pragma once
// How the page shows the record's values and reads them back from its edits: DPI in units of 50,
// the timer and debounce labels, and colours as the controls take them.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_lookup.h"
#include "protocol/mouse_description.h"
#include "protocol/profile_config.h"

namespace kestrova {

inline constexpr int kMinDpi = 50;
inline constexpr int kMaxDpi = 26000;
// The light-off timer counts half minutes, the debounce time steps of 2 ms.
inline constexpr int kLightOffUnitSeconds = 30;
inline constexpr int kDebounceUnitMs = 2;

// "%d" of the stage value x 50: the text of a stage's label and edit.
std::u16string dpiText(int stageValue);

// A DPI edit when it loses the focus or gets Return: the DPI typed (leading digits), held
// between 50 and 26,000, as a stage value (the remainder of 50 dropped, so 1 to 520), and the
// text the edit shows afterwards.
struct DpiEntry {
    int stageValue = 0;
    std::u16string text;

    friend bool operator==(const DpiEntry&, const DpiEntry&) = default;
};
DpiEntry readDpiEdit(std::u16string_view editText);

// "sleep_timer_1_text", the light-off value x 30, a blank, "sleep_timer_4_text".
std::u16string lightOffLabel(int lightOffTimer, TextLookup& texts);
// "sleep_timer_3_text", the sleep value as it is, a blank, "sleep_timer_2_text".
std::u16string sleepLabel(int sleepTimer, TextLookup& texts);
// "%d ms" of the debounce value x 2.
std::u16string debounceLabel(int debounceTime);
// The lighting sliders as a share of their full scale, in the language's way of writing a
// percentage ("percent_value_text", "%1 %" in English): brightness 0 to 15 from 0 %, speed 0 to 9
// in steps of 10 % from 10 %, since its slowest still moves.
std::u16string brightnessLabel(int lightBrightness, TextLookup& texts);
std::u16string speedLabel(int breathSpeed, TextLookup& texts);

// Colours as the controls take them: ARGB with alpha in the top byte, always opaque here.
using Argb = std::uint32_t;
inline constexpr Argb kOpaqueBlack = 0xFF000000;

Argb opaqueColour(const Colour& colour);
// Red, green and blue of an ARGB value, with the zero fourth byte the record stores.
Colour storedColour(Argb argb);

inline constexpr std::uint8_t redOf(Argb c) { return static_cast<std::uint8_t>(c >> 16); }
inline constexpr std::uint8_t greenOf(Argb c) { return static_cast<std::uint8_t>(c >> 8); }
inline constexpr std::uint8_t blueOf(Argb c) { return static_cast<std::uint8_t>(c); }

} // namespace kestrova
