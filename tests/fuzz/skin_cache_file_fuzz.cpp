// Cache files of skins: any bytes are read without reading past them, and whatever is read as an
// entry is written back as exactly the same bytes.

#include <algorithm>
#include <optional>

#include "fuzz_support.h"
#include "ui/skin_cache_file.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Input input(data, size);
    const std::optional<ui::SkinCacheEntry> entry = ui::decodeSkinCacheFile(input);
    if (!entry)
        return 0;
    const std::vector<std::uint8_t> again = ui::encodeSkinCacheFile(*entry);
    fuzz::check(std::equal(again.begin(), again.end(), input.begin(), input.end()), "an entry read is written back unchanged");
    return 0;
}
