/*
 * Holds the macros in memory and copies them to and from one file of fixed-size records. Loading
 * cuts the file's bytes into records, and saving joins the records again in fileImage and hands
 * the bytes to writeFileImage. New and imported macros get a free name first, then go through
 * append, then the whole list is saved. Append and remove alone leave the file as it was.
 */
#include "macros/macro_list.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "common/unicode_text.h"
#include "common/unique_name.h"

namespace kestrova {

namespace {

constexpr const char* kMacroDataName = "macro.data";

} // namespace

MacroList::MacroList(const StoreFiles& files, std::filesystem::path filePath)
    : files_(&files), path_(std::move(filePath))
{
}

std::filesystem::path MacroList::filePathIn(const StoreFiles& files, const std::filesystem::path& dataFolder)
{
    return files.storeFolder(dataFolder) / kMacroDataName;
}

bool MacroList::loadMacroList(std::string* error, Unusable unusable)
{
    using macro_record_layout::kSize;
    // Cleared before anything can fail, so no failed load leaves old macros behind, and
    // movedAside_ speaks of this load alone.
    macros_.clear();
    movedAside_.clear();
    files_->removeLeftoverTemporaries(path_);
    std::error_code ec;
    // A missing file counts as an empty list. When the check itself fails, ec is set and the read
    // is still tried, so that its error reaches the caller.
    if (!std::filesystem::exists(path_, ec) && !ec)
        return true;
    std::string readError;
    // The limit is 65,536 records of 3,096 bytes, that is 202,899,456 bytes.
    const auto bytes = files_->readWhole(path_, kMaxStoredMacros * kSize, &readError);
    if (!bytes) {
        // The next save would replace what we could not read; move it aside so nothing is lost.
        if (unusable == Unusable::MoveAside) {
            std::string moveError;
            if (const std::optional<MovedAside> moved = files_->moveAside(path_, &moveError)) {
                movedAside_ = moved->copy;
                if (!moved->removedCopy.empty())
                    readError += "; the oldest copy, " + moved->removedCopy.string() + ", was removed to make room";
            } else {
                readError += "; " + moveError;
            }
        }
        if (error)
            *error = readError;
        return false;
    }
    for (std::size_t at = 0; at < bytes->size(); at += kSize) {
        std::array<std::uint8_t, kSize> image{};
        // A file of 3,100 bytes gives two records: the second takes 4 bytes from the file and
        // keeps the zeros of image for the other 3,092.
        const std::size_t n = std::min(kSize, bytes->size() - at);
        std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(at), n, image.begin());
        macros_.push_back(readStoredMacroRecord(image));
    }
    return true;
}

std::vector<std::uint8_t> MacroList::fileImage() const
{
    std::vector<std::uint8_t> image;
    image.reserve(macros_.size() * macro_record_layout::kSize);
    for (const MacroRecord& record : macros_) {
        const auto bytes = writeMacroRecord(record);
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
    return image;
}

bool MacroList::writeFileImage(const StoreFiles& files, const std::filesystem::path& path, std::span<const std::uint8_t> image,
                               std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec); // a failure shows in the write
    return files.writeAtomically(path, image, error);
}

bool MacroList::saveMacroList(std::string* error) const { return writeFileImage(*files_, path_, fileImage(), error); }

AddedMacro MacroList::addMacro(std::u16string_view defaultNameText, std::string* error)
{
    MacroRecord record;
    // The number comes from the list's size, not from the names in use. With Macro1 and Macro3
    // left after a removal, the size of 2 gives Macro3 again, which is taken and becomes Macro3_1.
    setMacroName(record, makeUniqueMacroName(std::u16string(defaultNameText) + decimalText(static_cast<long long>(macros_.size() + 1))));
    const std::size_t index = append(std::move(record));
    return {index, saveMacroList(error)};
}

AddedMacro MacroList::importMacro(MacroRecord record, std::string* error)
{
    const std::u16string name = macroName(record);
    // A free name skips makeUniqueMacroName, so the record's name field stays as it was read.
    if (macroNameExists(name))
        setMacroName(record, makeUniqueMacroName(name));
    const std::size_t index = append(std::move(record));
    return {index, saveMacroList(error)};
}

bool MacroList::macroNameExists(std::u16string_view name) const { return findMacro(name).has_value(); }

std::optional<std::size_t> MacroList::findMacro(std::u16string_view name) const
{
    // Loading does not check for duplicate names, so a file may bring in two equal ones; the lower
    // position wins.
    for (std::size_t i = 0; i < macros_.size(); ++i)
        if (sameNameIgnoringCase(macroName(macros_[i]), name))
            return i;
    return std::nullopt;
}

std::u16string MacroList::makeUniqueMacroName(std::u16string_view name) const
{
    // Cut before the search, because a long name that is free may equal an existing one once
    // shortened.
    return makeUniqueName(truncateText(name, kMaxMacroNameLength), kMaxMacroNameLength,
                          [this](std::u16string_view candidate) { return macroNameExists(candidate); });
}

std::size_t MacroList::append(MacroRecord record)
{
    macros_.push_back(std::move(record));
    return macros_.size() - 1;
}

bool MacroList::remove(std::size_t index)
{
    if (index >= macros_.size())
        return false;
    // Positions after index drop by one, so any position a caller has kept must be adjusted.
    macros_.erase(macros_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

} // namespace kestrova
