/*
 * Builds a text from its key by rule: a fixed table comes first, then the "key_" form, and
 * whatever is left is split into words at its underscores.
 */
#include "cli/english_texts.h"

#include <array>
#include <utility>

namespace kestrova::cli {

std::u16string EnglishTexts::text(std::string_view key)
{
    // The general rule would turn "keyboard_ctrl_text" into "keyboard ctrl", so these are matched
    // before it.
    static constexpr std::array<std::pair<std::string_view, std::u16string_view>, 5> fixed{{
        {"keyboard_ctrl_text", u"Ctrl"},
        {"keyboard_shift_text", u"Shift"},
        {"keyboard_alt_text", u"Alt"},
        {"keyboard_win_text", u"Win"},
        {"assign_macro_text", u"macro "},
    }};
    for (const auto& [k, v] : fixed)
        if (k == key)
            return std::u16string(v);
    std::string_view words = key;
    // Key names are "key_" and the name itself ("key_Page Up", "key_Num_+").
    if (words.size() > 4 && words.substr(0, 4) == "key_") {
        words.remove_prefix(4);
        // Returns before underscores are replaced: "key_Num_+" gives "Num_+".
        return std::u16string(words.begin(), words.end());
    }
    if (words.size() > 5 && words.substr(words.size() - 5) == "_text")
        words.remove_suffix(5);
    std::u16string out;
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char is
    // signed.
    for (char c : words)
        out.push_back(c == '_' ? u' ' : static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

} // namespace kestrova::cli
