#pragma once
// The program's texts as Qt takes them: UTF-8 (control names, keys, messages) and UTF-16 (names
// and texts from the records and the language files).

#include <QString>

#include <string_view>

namespace kestrova {

inline QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace kestrova
