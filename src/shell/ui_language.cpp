#include "shell/ui_language.h"

#include <algorithm>

namespace kestrova {

std::string_view mainWindowLanguageFile(int languageId)
{
    switch (languageId) {
    case kLanguageChinese:
        return kChineseLanguageFile;
    case kLanguageTurkish:
        return kTurkishLanguageFile;
    default:
        return kEnglishLanguageFile;
    }
}

std::string_view aboutWindowLanguageFile(int languageId)
{
    switch (languageId) {
    case kLanguageChinese:
        return kChineseLanguageFile;
    case kLanguageTurkish:
        return kVietnameseLanguageFile;
    default:
        return kEnglishLanguageFile;
    }
}

int languageIdForLocale(std::string_view localeName)
{
    // The language is what comes before the territory, the code set and the modifier.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_-.@"));
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    const bool turkish = std::ranges::equal(language, std::string_view("tr"),
                                            [&](char a, char b) { return lower(a) == b; });
    return turkish ? kLanguageTurkish : kLanguageEnglish;
}

int startupLanguageId(int storedId, std::string_view systemLocaleName)
{
    if (storedId == kLanguageEnglish || storedId == kLanguageTurkish)
        return storedId;
    return languageIdForLocale(systemLocaleName);
}

} // namespace kestrova
