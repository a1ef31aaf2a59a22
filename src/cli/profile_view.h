#pragma once
// A profile record as the tool prints it.

#include <memory>

#include "cli/output_tree.h"
#include "common/text_lookup.h"
#include "macros/keyboard_layout.h"
#include "protocol/profile_config.h"

namespace kestrova::cli {

OutputTree profileTree(const ProfileConfig& config);
// The session's keyboard layout, else the US one.
std::unique_ptr<KeyboardLayout> userKeyboardLayout();
// The name of a key given as a HID usage; codes without a name show as "key 0x..".
std::u16string keyDisplayName(std::uint8_t key, const KeyboardLayout& layout, TextLookup& texts);
std::string colourText(const Colour& c);
std::string hexBytes(std::span<const std::uint8_t> bytes);

} // namespace kestrova::cli
