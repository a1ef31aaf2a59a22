#pragma once
// The user's macros in their order, and the file that keeps them (ms_5/macro.data): the 3,096-byte
// records back to back, with no header. A macro's position is what a button binding remembers,
// its name (unique, ignoring case) is how a binding finds it again.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/store_files.h"
#include "protocol/macro_record.h"

namespace kestrova {

// Larger files are refused when loading, so that a stray huge file cannot exhaust memory.
inline constexpr std::size_t kMaxStoredMacros = 65536;

// Where a new macro went, and whether the file now holds it. A macro that could not be saved
// stays in the list all the same.
struct AddedMacro {
    std::size_t index = 0;
    bool saved = false;
};

// Not thread-safe; it lives on the UI thread with the page and the macro windows.
class MacroList {
public:
    // files must outlive the list.
    MacroList(const StoreFiles& files, std::filesystem::path filePath);

    // The file's place under a Data folder; creates the "ms_5" folder when missing.
    static std::filesystem::path filePathIn(const StoreFiles& files, const std::filesystem::path& dataFolder);
    const std::filesystem::path& filePath() const { return path_; }
    const StoreFiles& files() const { return *files_; }

    // What a load does with a file that cannot be read: a writer moves it aside (the next save
    // would replace it), a reader leaves it where it is.
    enum class Unusable { MoveAside, Leave };

    // Replaces the list with the file's records in file order. A short last record is kept with
    // its missing bytes zero; an actionCount above 190 is clamped. A missing or empty file gives
    // an empty list and true; a file that cannot be read gives an empty list, false and error,
    // and is moved aside (see StoreFiles::moveAside) unless told to leave it.
    bool loadMacroList(std::string* error = nullptr, Unusable unusable = Unusable::MoveAside);
    // Where the last load moved an unusable file (error did not say it); empty when it moved none.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    // Writes the whole list atomically (an empty list gives an empty file), creating the "ms_5"
    // folder when missing. On failure the old file stays, the list is unchanged and error says why.
    bool saveMacroList(std::string* error = nullptr) const;
    // The file's bytes, and their write, apart: for a write on another thread.
    std::vector<std::uint8_t> fileImage() const;
    static bool writeFileImage(const StoreFiles& files, const std::filesystem::path& path, std::span<const std::uint8_t> image,
                               std::string* error);

    // Appends a macro without actions named defaultNameText followed by the new number of macros
    // ("Macro3"), made unique, and saves the list.
    AddedMacro addMacro(std::u16string_view defaultNameText, std::string* error = nullptr);

    // Appends a macro read from a file with all its fields; only a name that a macro already has
    // is changed to a unique one. Saves the list.
    AddedMacro importMacro(MacroRecord record, std::string* error = nullptr);

    // Name comparisons ignore case.
    bool macroNameExists(std::u16string_view name) const;
    // The first macro with that name.
    std::optional<std::size_t> findMacro(std::u16string_view name) const;
    // name (cut to 23 units) when no macro has it; else the first free "name_1", "name_2", ...,
    // the base shortened as far as the suffix needs to stay within 23 units.
    std::u16string makeUniqueMacroName(std::u16string_view name) const;

    std::size_t size() const { return macros_.size(); }
    bool empty() const { return macros_.empty(); }
    const std::vector<MacroRecord>& macros() const { return macros_; }
    MacroRecord& macro(std::size_t index) { return macros_.at(index); }
    const MacroRecord& macro(std::size_t index) const { return macros_.at(index); }

    // These change the list only; the caller saves. append returns the new macro's position.
    std::size_t append(MacroRecord record);
    // Later macros move up. False for a position outside the list.
    bool remove(std::size_t index);

private:
    const StoreFiles* files_;
    std::filesystem::path path_;
    std::vector<MacroRecord> macros_;
    std::filesystem::path movedAside_;
};

} // namespace kestrova
