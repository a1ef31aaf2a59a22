// pro.data: a store file of 0 to 3 records and a short tail, its selection and record bytes
// from the input. A load always leaves a list with its selection inside it.

#include <cstring>

#include "common/text_lookup.h"
#include "fuzz_support.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_store.h"
#include "platform/platform_store_files.h"

using namespace kestrova;

namespace {

class NoTexts final : public TextLookup {
public:
    std::u16string text(std::string_view) override { return u"Profile"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const fuzz::Input input(data, size);
    const std::size_t records = input[4] % 4;
    const std::size_t tail = input[4] >> 2;
    std::vector<std::uint8_t> file(store_layout::kRecords, 0);
    std::memcpy(file.data(), input.data(), 4);
    const std::vector<std::uint8_t> base = profileImage(defaultProfile(u"Fuzz"));
    for (std::size_t r = 0; r < records; ++r) {
        const std::vector<std::uint8_t> image = fuzz::overlay(base, input.subspan(5));
        file.insert(file.end(), image.begin(), image.end());
    }
    file.insert(file.end(), tail, 0x5A);

    fuzz::ScratchFile scratch("ms_5/pro.data", file);
    const PlatformStoreFiles files;
    ProfileStore store(files, scratch.path());
    NoTexts texts;
    store.load(texts);
    fuzz::check(store.profileCount() >= 1, "a loaded store holds a profile");
    fuzz::check(store.selectedProfile() < store.profileCount(), "the selection is inside the list");
    fuzz::check(records == 0 || store.profileCount() == records, "every whole record is loaded");
    return 0;
}
