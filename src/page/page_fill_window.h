#pragma once
// Puts a record into the device page's controls without sending a notification: what
// RefreshView shows, and the labels of the 18 button controls. Kept apart from the page window
// because the refresh's data type and the main window's refresh interface share a name.

#include <cstddef>

namespace kestrova {

struct ProfileConfig;
class TextLookup;
class KeyboardLayout;

} // namespace kestrova

namespace kestrova::ui {
class PaintManager;
}

namespace kestrova {

inline constexpr std::size_t kPageButtonCount = 18;

// Options, sliders, lighting combo, value texts, colour swatches and the 18 button labels.
void fillPageControls(ui::PaintManager& controls, const ProfileConfig& record, TextLookup& texts,
                      const KeyboardLayout& layout);

// The label of button control "ms_5_btn_key_<button + 1>" (button 0 to 17) from its binding.
void refreshButtonText(ui::PaintManager& controls, const ProfileConfig& record, std::size_t button,
                       TextLookup& texts, const KeyboardLayout& layout);

} // namespace kestrova
