#pragma once
// The colour dialog's rules without its window: the 16 presets, where it opens, and the current
// colour as presets, the palette and the red, green and blue edits change it.
//
// After pickPreset or paletteChanged the window shows current() in the swatch (and, after a
// preset, in the palette) and rewrites the three edits with componentText. After an edit's
// componentEdited it updates swatch and palette, and rewrites only that edit, and only when a
// text comes back (the value was held in range); the other two edits keep what they show.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "page/page_values.h"
#include "page/screen_geometry.h"

namespace kestrova {

inline constexpr std::size_t kColourPresetCount = 16;
inline constexpr int kColourDialogWidth = 250;
inline constexpr int kColourDialogHeight = 200;
// The dialog opens under the clicked button, this far to the left of it.
inline constexpr int kColourDialogShiftLeft = 200;

// Presets 1 to 16 in order (opaque ARGB).
const std::array<Argb, kColourPresetCount>& colourPresets();

// The preset of a swatch control "mouse_dpi_color_%d" (1 to 16).
std::optional<int> presetOfControl(std::string_view name);

// mainWindow: the main window on the screen; button: the clicked button inside the main window.
WindowPlacement colourDialogPlacement(const ScreenRect& mainWindow, const ScreenRect& button);

enum class ColourComponent { Red, Green, Blue };

class ColourDialogState {
public:
    // The colour the dialog starts with, made opaque.
    explicit ColourDialogState(Argb initial = kOpaqueBlack);

    Argb current() const { return current_; }
    // What the record stores on confirm.
    Colour confirmed() const { return storedColour(current_); }

    // Preset 1 to 16; false for any other number, and nothing changes.
    bool pickPreset(int preset);
    // The palette's ColorChanged and ColorChangedButtonUp.
    void paletteChanged(Argb colour);
    // An edit's TextChanged: its leading number, 0 when there is none, held between 0 and 255,
    // becomes the component. Returns the text to put back into the edit when the number had to
    // be held in range.
    std::optional<std::u16string> componentEdited(ColourComponent component, std::u16string_view text);

    // "%d" of a component of the current colour.
    std::u16string componentText(ColourComponent component) const;

private:
    Argb current_;
};

} // namespace kestrova
