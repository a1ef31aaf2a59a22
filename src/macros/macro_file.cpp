#include "macros/macro_file.h"

#include <system_error>

#include "common/unicode_text.h"

namespace kestrova {

namespace {

using macro_record_layout::kSize;

std::string wrongLength(const std::filesystem::path& path, std::uintmax_t length)
{
    return path.string() + " is not a macro file: it has " + std::to_string(length) + " bytes, a macro file has " +
           std::to_string(kSize);
}

} // namespace

std::optional<MacroRecord> readMacroFile(const StoreFiles& files, const std::filesystem::path& path, std::string* error)
{
    std::string problem;
    // The size is checked first so that an oversized file is named as such; the read checks
    // again, as the file may change in between or have no size (a pipe).
    std::error_code ec;
    if (const std::uintmax_t length = std::filesystem::file_size(path, ec); !ec && length != kSize) {
        problem = wrongLength(path, length);
    } else if (auto bytes = files.readWhole(path, kSize, &problem)) {
        if (bytes->size() == kSize)
            return readStoredMacroRecord(*bytes);
        problem = wrongLength(path, bytes->size());
    }
    if (error)
        *error = problem;
    return std::nullopt;
}

std::optional<MacroRecord> readMacroFileToImport(const StoreFiles& files, const std::filesystem::path& path,
                                                 std::string* error)
{
    std::optional<MacroRecord> record = readMacroFile(files, path, error);
    if (record && !hasVisibleText(macroName(*record))) {
        if (error)
            *error = path.string() + " holds a macro without a name";
        return std::nullopt;
    }
    return record;
}

bool writeMacroFile(const StoreFiles& files, const std::filesystem::path& path, const MacroRecord& record, std::string* error)
{
    return files.writeAtomically(path, writeMacroRecord(record), error);
}

} // namespace kestrova
