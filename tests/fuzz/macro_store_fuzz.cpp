// macro.data: 0 to 3 macro records and a short tail from the input. A short tail is a macro of
// its own with the missing bytes zero; every loaded macro has its counts in range.

#include "fuzz_support.h"
#include "macros/macro_list.h"
#include "protocol/macro_record.h"
#include "platform/platform_store_files.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const fuzz::Input input(data, size);
    const std::size_t records = input[0] % 4;
    const std::size_t tail = input[0] >> 2;
    std::vector<std::uint8_t> file;
    for (std::size_t r = 0; r < records; ++r) {
        const auto image = fuzz::overlay(std::vector<std::uint8_t>(macro_record_layout::kSize, 0), input.subspan(1));
        file.insert(file.end(), image.begin(), image.end());
    }
    file.insert(file.end(), tail, 0x11);

    fuzz::ScratchFile scratch("ms_5/macro.data", file);
    const PlatformStoreFiles files;
    MacroList list(files, scratch.path());
    list.loadMacroList();
    fuzz::check(list.size() == records + (tail > 0 ? 1 : 0), "one macro per record and one for a tail");
    for (std::size_t i = 0; i < list.size(); ++i)
        fuzz::check(list.macro(i).actionCount <= kMaxMacroActions, "a loaded macro holds at most 190 actions");
    return 0;
}
