#pragma once
// The user's interface language as a locale name ("tr-TR", "en_GB"), for languageIdForLocale.

#include <string>

namespace kestrova {

// The first of the system's interface languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as Qt
// reads them), or the system locale's name when there is no list.
std::string systemUiLocaleName();

} // namespace kestrova
