/*
 * Reads a file under the size limit and hands its bytes on in Qt's type; the reason for a failure
 * is passed on only when the caller gave a place for it.
 */
#include "ui/skin_file.h"

#include <string>

#include "platform/atomic_file.h"

namespace kestrova::ui {

std::optional<QByteArray> readSkinFile(const QString& path, QString* error)
{
    std::string reason;
    const auto bytes = readWholeFile(path.toStdString(), kMaxSkinFileBytes, &reason);
    if (!bytes) {
        if (error)
            *error = QString::fromStdString(reason);
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

} // namespace kestrova::ui
