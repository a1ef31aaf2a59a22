/*
 * Finds language files by id and ids by locale name in one constant table, so both lookups and the
 * check of a stored id agree on which languages exist. A stored id that passes the check wins, and
 * the locale name is looked at only when it fails.
 */
#include "shell/ui_language.h"

#include <algorithm>

namespace kestrova {

namespace {

struct LanguageEntry {
    int id;
    std::string_view code; // the language part of a locale name
    std::string_view file;
};

constexpr LanguageEntry kLanguages[] = {
    {kLanguageChinese, "zh", kChineseLanguageFile},
    {kLanguageEnglish, "en", kEnglishLanguageFile},
    {kLanguageTurkish, "tr", kTurkishLanguageFile},
    {kLanguageVietnamese, "vi", kVietnameseLanguageFile},
};

bool knownId(int id)
{
    return std::ranges::any_of(kLanguages, [id](const LanguageEntry& e) { return e.id == id; });
}

} // namespace

std::string_view languageFile(int languageId)
{
    for (const LanguageEntry& e : kLanguages)
        if (e.id == languageId)
            return e.file;
    return kEnglishLanguageFile;
}

int languageIdForLocale(std::string_view localeName)
{
    // The language is what comes before the script, the territory, the code set and the modifier.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_-.@"));
    // Folds ASCII letters only, whatever the process locale; the table's codes are not folded, so
    // they must be lower case.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // The lengths must match too: "TR_tr" is cut to "TR" and finds "tr", while "eng" finds
    // nothing.
    for (const LanguageEntry& e : kLanguages)
        if (std::ranges::equal(language, e.code, [&](char a, char b) { return lower(a) == b; }))
            return e.id;
    return kLanguageEnglish;
}

int startupLanguageId(int storedId, std::string_view systemLocaleName)
{
    if (knownId(storedId))
        return storedId;
    return languageIdForLocale(systemLocaleName);
}

} // namespace kestrova
