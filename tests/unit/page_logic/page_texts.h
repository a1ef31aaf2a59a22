/*
 * Supplies fixed English fragments for the label tests, so expected strings do not depend on a
 * language file; a key it does not know yields an empty text.
 */
#pragma once
// A language with the texts the page's labels are composed of.

#include <string>
#include <string_view>

#include "common/text_lookup.h"

namespace kestrova::test {

class PageTexts : public TextLookup {
public:
    std::u16string text(std::string_view key) override
    {
        if (key == "sleep_timer_1_text")
            return u"Lights off after ";
        if (key == "sleep_timer_4_text")
            return u"seconds";
        if (key == "sleep_timer_3_text")
            return u"Sleep after ";
        if (key == "sleep_timer_2_text")
            return u"minutes";
        if (key == "percent_value_text")
            return percent;
        return u"";
    }

    // Public so that a test can swap the pattern; %1 marks the number.
    std::u16string percent = u"%1 %";
};

} // namespace kestrova::test
