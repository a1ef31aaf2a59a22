#pragma once
#include "support/file_size_limit.h"
// Helpers shared by the profile tests: a language with one text and a cap on file sizes that
// makes writes fail the way a full disk does.

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_lookup.h"

namespace kestrova::test {

class ProfileTexts : public TextLookup {
public:
    std::u16string text(std::string_view key) override { return key == "add_profile_text" ? u"Profile " : u""; }
};


// A record image whose every byte, reserved ones and those after the name's terminator
// included, follows a pattern of its own; the name is written at the front.
inline std::vector<std::uint8_t> patternRecord(std::u16string_view name, unsigned seed)
{
    std::vector<std::uint8_t> image(101540);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 31 + seed * 7 + 1) % 251);
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const char16_t c = i < name.size() ? name[i] : u'\0';
        image[2 * i] = static_cast<std::uint8_t>(c & 0xFF);
        image[2 * i + 1] = static_cast<std::uint8_t>(c >> 8);
    }
    return image;
}

} // namespace kestrova::test
