#pragma once
// The interface languages: their ids (item i of a language list means id i + 1), the language
// file each window loads for an id, and the choice made from the system's language when no
// usable id is stored. Both windows offer the same four languages.

#include <string_view>

namespace kestrova {

inline constexpr int kLanguageChinese = 1;
inline constexpr int kLanguageEnglish = 2;
inline constexpr int kLanguageTurkish = 3;
inline constexpr int kLanguageVietnamese = 4;

// Paths relative to the skin folder.
inline constexpr std::string_view kChineseLanguageFile = "lan/CN.xml";
inline constexpr std::string_view kEnglishLanguageFile = "lan/EN.xml";
inline constexpr std::string_view kTurkishLanguageFile = "lan/TR.xml";
inline constexpr std::string_view kVietnameseLanguageFile = "lan/YUENAN.xml";

// The file both windows load for id: 1 Chinese, 2 English, 3 Turkish, 4 Vietnamese; any other id
// English.
std::string_view languageFile(int languageId);

// The id chosen from the user's interface language, given as a locale name in any of the usual
// forms ("tr_TR.UTF-8", "tr-TR", "tr", "tr_TR@euro", "zh-Hans-CN"): Chinese, Turkish and
// Vietnamese give their ids, every other language (and an empty or unparsable name) English.
int languageIdForLocale(std::string_view localeName);

// The id a start uses given the stored "lanId": a stored 1 to 4 is kept; anything else (missing,
// out of range) is chosen from the system's language.
int startupLanguageId(int storedId, std::string_view systemLocaleName);

} // namespace kestrova
