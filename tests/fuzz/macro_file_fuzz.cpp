// .macro files: the file loader on the raw bytes and the record parser on a whole image. An image
// read as it stands is kept byte for byte; one read from a file has its counts in range.

#include "fuzz_support.h"
#include "macros/macro_file.h"
#include "protocol/macro_record.h"
#include "platform/platform_store_files.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Input input(data, size);
    {
        fuzz::ScratchFile file("input.macro", input);
        if (const auto record = readMacroFile(PlatformStoreFiles{}, file.path()))
            fuzz::check(record->actionCount <= kMaxMacroActions, "a loaded macro holds at most 190 actions");
    }
    const std::vector<std::uint8_t> image =
        fuzz::overlay(std::vector<std::uint8_t>(macro_record_layout::kSize, 0), input);
    const MacroRecord raw = readMacroRecord(image);
    const auto written = writeMacroRecord(raw);
    fuzz::check(std::equal(written.begin(), written.end(), image.begin()), "a macro image is kept byte for byte");
    const MacroRecord stored = readStoredMacroRecord(image);
    fuzz::check(stored.actionCount <= kMaxMacroActions, "a stored macro holds at most 190 actions");
    fuzz::check(macroName(stored).size() < 24, "a stored macro name leaves room for its end");
    macroSize(stored.actions, stored.actionCount);
    return 0;
}
