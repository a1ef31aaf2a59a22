/*
 * Holds the dialog's colour and changes it from presets, the palette and typed components. Each
 * way in keeps the colour opaque: the constructor and paletteChanged force the alpha bits, the
 * presets carry them, and componentEdited touches just the 8 bits that shiftOf selects.
 */
#include "page/colour_dialog_rules.h"

#include <algorithm>

#include "page/control_number.h"
#include "common/digit_filters.h"
#include "common/unicode_text.h"

namespace kestrova {

namespace {

constexpr std::array<Argb, kColourPresetCount> kPresets{
    0xFF00FFFF, 0xFF6CFF00, 0xFF7F00FF, 0xFF007FFF, 0xFF0000FF, 0xFF7FFF00, 0xFFFF5400, 0xFFFF7F00,
    0xFFFFB400, 0xFFFFFF00, 0xFFFF0000, 0xFFFF00FF, 0xFF1EB40A, 0xFF48B1FF, 0xFFFF48B0, 0xFFFFFFFF,
};

constexpr int kComponentMax = 255;

// Bit position of the component in an ARGB value; componentEdited and componentText share it, so
// writing and reading use the same byte.
int shiftOf(ColourComponent component)
{
    switch (component) {
    case ColourComponent::Red:
        return 16;
    case ColourComponent::Green:
        return 8;
    case ColourComponent::Blue:
        return 0;
    }
    return 0;
}

} // namespace

const std::array<Argb, kColourPresetCount>& colourPresets() { return kPresets; }

std::optional<int> presetOfControl(std::string_view name)
{
    return controlNumber(name, "mouse_dpi_color_", static_cast<int>(kColourPresetCount));
}

WindowPlacement colourDialogPlacement(const ScreenRect& mainWindow, const ScreenRect& button)
{
    // A window at left 300 with a button at left 500 puts the dialog at 300 + 500 - 200 = 600.
    return {mainWindow.left + button.left - kColourDialogShiftLeft, mainWindow.top + button.bottom,
            kColourDialogWidth, kColourDialogHeight};
}

// The dialog works in opaque colours only: the record keeps no alpha, and the swatch must show
// what will be stored.
ColourDialogState::ColourDialogState(Argb initial) : current_(initial | kOpaqueBlack) {}

bool ColourDialogState::pickPreset(int preset)
{
    if (preset < 1 || preset > static_cast<int>(kColourPresetCount))
        return false;
    current_ = kPresets[static_cast<std::size_t>(preset - 1)];
    return true;
}

void ColourDialogState::paletteChanged(Argb colour) { current_ = colour | kOpaqueBlack; }

std::optional<std::u16string> ColourDialogState::componentEdited(ColourComponent component, std::u16string_view text)
{
    const int typed = leadingInteger(text);
    const int value = std::clamp(typed, 0, kComponentMax);
    const int shift = shiftOf(component);
    // Clears the component's byte, then sets it. Typing 300 for green in 0xFF102030 is held at 255
    // and gives 0xFF10FF30, and the text 255 goes back to the edit.
    current_ = (current_ & ~(Argb{0xFF} << shift)) | (static_cast<Argb>(value) << shift);
    if (value != typed)
        return decimalText(value);
    return std::nullopt;
}

std::u16string ColourDialogState::componentText(ColourComponent component) const
{
    return decimalText(static_cast<int>((current_ >> shiftOf(component)) & 0xFF));
}

} // namespace kestrova
