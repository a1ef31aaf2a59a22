/*
 * Reads and changes the settings section without a cache: each call loads the whole file into an
 * IniDocument, so it sees edits made since the last one. Writes change that document in memory and
 * then replace the file with its full text. load() keeps "no file" apart from "unreadable file",
 * and both reads and writes depend on that difference.
 */
#include "shell/settings_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/atomic_file.h"
#include "shell/ini_document.h"

namespace kestrova {

namespace {

// The document in the file; an empty one when there is no file; nothing when the file is there
// but cannot be read.
std::optional<IniDocument> load(const std::filesystem::path& path, std::string* error)
{
    std::error_code ec;
    // exists() also returns false when it could not find out, and then sets ec. Only a false
    // without an error counts as an empty document; otherwise writeInts() would replace a file it
    // had never read.
    if (!std::filesystem::exists(path, ec) && !ec)
        return IniDocument{};
    const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(path, kMaxSettingsBytes, error);
    if (!bytes)
        return std::nullopt;
    return IniDocument::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

} // namespace

std::optional<std::string> SettingsFile::readText(std::string_view key) const
{
    const std::optional<IniDocument> doc = load(path_, nullptr);
    if (!doc)
        return std::nullopt;
    std::optional<std::string> value = doc->value(kSettingsSection, key);
    // A key with nothing after it counts as missing, so callers have one case to handle.
    if (value && value->empty())
        return std::nullopt;
    return value;
}

int SettingsFile::readInt(std::string_view key, int defaultValue) const
{
    const std::optional<IniDocument> doc = load(path_, nullptr);
    if (!doc)
        return defaultValue;
    return readIniInt(*doc, kSettingsSection, key, defaultValue);
}

bool SettingsFile::writeInt(std::string_view key, int value, std::string* error) const
{
    const std::pair<std::string_view, int> one[] = {{key, value}};
    return writeInts(one, error);
}

bool SettingsFile::writeInts(std::span<const std::pair<std::string_view, int>> values, std::string* error) const
{
    std::string reason;
    std::optional<IniDocument> doc = load(path_, &reason);
    if (!doc) {
        // The message names only the first key of a batch, and none for an empty batch.
        if (error)
            *error = "not writing " + std::string(values.empty() ? "" : values.front().first) + " to " +
                     path_.string() + ": " + reason;
        return false;
    }
    // All values go into the document before anything is written, so the file gets all of them or
    // none.
    for (const auto& [key, value] : values)
        doc->setValue(kSettingsSection, key, std::to_string(value));
    const std::string text = doc->text();
    return writeFileAtomically(
        path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

} // namespace kestrova
