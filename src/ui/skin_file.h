#pragma once
// Reading the files of the skin folder (skins, menus, the style sheet, language files): only a
// regular file is read, and only up to a size no skin file comes near, so that a pipe or a
// device put in a file's place cannot hang the program before its window or fill its memory.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova::ui {

inline constexpr std::uintmax_t kMaxSkinFileBytes = 16 << 20;

// The file's bytes; nothing when it is not a regular file, is larger than kMaxSkinFileBytes or
// cannot be read, and error (when given) says why.
std::optional<QByteArray> readSkinFile(const QString& path, QString* error = nullptr);

} // namespace kestrova::ui
