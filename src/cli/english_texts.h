#pragma once
// Texts for the command-line tool, which has no language files: the modifier names, and every
// other key turned into words ("left_click_text" reads "left click").

#include "common/text_lookup.h"

namespace kestrova::cli {

class EnglishTexts final : public TextLookup {
public:
    std::u16string text(std::string_view key) override;
};

} // namespace kestrova::cli
