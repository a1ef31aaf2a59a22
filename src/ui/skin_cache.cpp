/*
 * Keeps reduced copies of skin files on disk and hands one back only while its skin is unchanged.
 * find and store both take the stamp that skinFileStamp makes from a path and the file's bytes;
 * store queues the reducing and writing on writer_. Both reach the entry through entryFile, so a
 * skin's path must be spelled the same way in each call. An empty folder turns the cache off.
 */
#include "ui/skin_cache.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "platform/atomic_file.h"
#include "ui/skin_file.h"

namespace kestrova::ui {

namespace {

SkinDigest digestOf(QByteArrayView bytes)
{
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
    SkinDigest digest{};
    // Copies no more than either side holds; digest bytes without a source stay zero.
    const std::size_t length = std::min<std::size_t>(digest.size(), static_cast<std::size_t>(hash.size()));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(hash.constData()), length, digest.begin());
    return digest;
}

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

} // namespace

std::optional<SkinFileStamp> skinFileStamp(const QString& path, const QByteArray& bytes)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    SkinFileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    // Joins whole seconds and the remainder in one number: 2 s and 5 ns give 2,000,000,005.
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.digest = digestOf(bytes);
    return stamp;
}

// Copies the form token by token, leaving out comments and the white space between elements. White
// space in CDATA, or in text with other characters, is kept.
QByteArray reducedSkinForm(const QByteArray& checkedSkin)
{
    QXmlStreamReader in(checkedSkin);
    QByteArray form;
    QXmlStreamWriter out(&form);
    // White space right after a start tag is held: it is the element's content when the end tag
    // comes next (<string> </string>), and mere indentation otherwise.
    bool afterStart = false;
    QString heldSpace;
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType token = in.readNext();
        // Skipped before afterStart can change, so white space held ahead of a comment still
        // counts as content if the end tag follows.
        if (token == QXmlStreamReader::Comment)
            continue;
        if (token == QXmlStreamReader::Characters && in.isWhitespace() && !in.isCDATA()) {
            if (afterStart)
                heldSpace = in.text().toString();
            continue;
        }
        if (token == QXmlStreamReader::EndElement && afterStart && !heldSpace.isEmpty())
            out.writeCharacters(heldSpace);
        heldSpace.clear();
        afterStart = token == QXmlStreamReader::StartElement;
        out.writeCurrentToken(in);
    }
    // A form that passed the check reads to its end; anything else is kept as it was.
    return in.hasError() ? checkedSkin : form;
}

SkinCache::SkinCache(std::filesystem::path folder) : folder_(std::move(folder)), writer_("skin-cache") {}

std::filesystem::path SkinCache::entryFile(const QString& path) const
{
    // One entry per skin file: the name says which for a reader, the digest of the whole path
    // keeps skin folders that hold the same names (a build tree, the installed one) apart.
    const SkinDigest pathDigest = digestOf(path.toUtf8());
    // Eight bytes of the digest become 16 hex digits.
    const QByteArray tag = QByteArray(reinterpret_cast<const char*>(pathDigest.data()), 8).toHex();
    const QString name = QFileInfo(path).fileName() + QLatin1Char('-') + QString::fromLatin1(tag) + QStringLiteral(".form");
    return folder_ / name.toStdString();
}

// Gives nothing for an entry that cannot be read or decoded, carries another stamp, or holds a
// form that does not match its own digest. The caller cannot tell these cases apart.
std::optional<QByteArray> SkinCache::find(const QString& path, const SkinFileStamp& stamp) const
{
    if (folder_.empty())
        return std::nullopt;
    const auto bytes = readWholeFile(entryFile(path), kSkinCacheHeaderBytes + kMaxSkinFileBytes);
    if (!bytes)
        return std::nullopt;
    const std::optional<SkinCacheEntry> entry = decodeSkinCacheFile(*bytes);
    if (!entry || entry->skin != stamp)
        return std::nullopt;
    QByteArray form(reinterpret_cast<const char*>(entry->form.data()), static_cast<qsizetype>(entry->form.size()));
    if (digestOf(form) != entry->formDigest)
        return std::nullopt;
    return form;
}

void SkinCache::store(const QString& path, const SkinFileStamp& stamp, const QByteArray& checkedSkin)
{
    if (folder_.empty())
        return;
    const std::filesystem::path file = entryFile(path);
    // The job captures copies, so it does not depend on the caller's arguments once store has
    // returned.
    writer_.request(file.string(), [folder = folder_, file, stamp, checkedSkin](std::string& error) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        const QByteArray form = reducedSkinForm(checkedSkin);
        const std::span<const std::uint8_t> formBytes = bytesOf(form);
        // Two digests are kept: the stamp's covers the bytes given to skinFileStamp, this one the
        // reduced form that find hands out.
        const SkinCacheEntry entry{stamp, digestOf(form), {formBytes.begin(), formBytes.end()}};
        return writeFileAtomically(file, encodeSkinCacheFile(entry), &error);
    });
}

} // namespace kestrova::ui
