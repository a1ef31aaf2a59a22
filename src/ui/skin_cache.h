#pragma once
// Skins in the form the loader builds from, kept between runs: a skin file is checked and reduced
// once, and its form read back while the file keeps its size, its modification time and its
// bytes. Entries are reduced and written on a thread of their own: a start that parses a skin
// does not also wait for the disk. Users and translators edit skins, so every lookup compares a digest of the file's bytes
// as well; an edit that keeps the size and the time is still seen. The cache is only ever a
// shortcut: an entry that cannot be read or does not match is made again, and a folder that
// cannot be written leaves the program parsing every skin as it did without one.

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

#include "common/background_saver.h"
#include "ui/skin_cache_file.h"

namespace kestrova::ui {

// The skin file at path now, with the bytes read from it; nothing when it cannot be examined.
std::optional<SkinFileStamp> skinFileStamp(const QString& path, const QByteArray& bytes);

// The form the loader builds from: the checked skin without what Qt's loader skips (comments
// and the white space between elements), so that it reads in fewer steps.
QByteArray reducedSkinForm(const QByteArray& checkedSkin);

class SkinCache {
public:
    explicit SkinCache(std::filesystem::path folder);
    // Writes what is still to be written first.
    ~SkinCache() = default;

    // The form kept for the skin file at path when the entry was made from a file with this stamp.
    std::optional<QByteArray> find(const QString& path, const SkinFileStamp& stamp) const;
    // Keeps the reduced form of checkedSkin for the skin file at path; a failure only means that
    // the next run parses again.
    void store(const QString& path, const SkinFileStamp& stamp, const QByteArray& checkedSkin);

    // The cache file of the skin file at path.
    std::filesystem::path entryFile(const QString& path) const;

private:
    std::filesystem::path folder_;
    BackgroundSaver writer_; // last: it finishes its writes before the rest goes
};

} // namespace kestrova::ui
