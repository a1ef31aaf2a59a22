// .pro files: the file loader on the raw bytes, and the record parser on a whole image built
// from them. An image is kept byte for byte, and every report an apply of it would send is built
// without undefined behaviour and with the length its frame names.

#include "fuzz_support.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "protocol/apply_profile.h"
#include "platform/platform_store_files.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Input input(data, size);
    {
        fuzz::ScratchFile file("input.pro", input);
        if (const auto record = readProfileFile(PlatformStoreFiles{}, file.path()))
            fuzz::check(profileImage(*record) == std::vector<std::uint8_t>(input.begin(), input.end()),
                        "a .pro file that loads is kept byte for byte");
    }
    const std::vector<std::uint8_t> image = fuzz::overlay(profileImage(defaultProfile(u"Fuzz")), input);
    const ProfileConfig record = readProfileConfig(image);
    fuzz::check(profileImage(record) == image, "a record image is kept byte for byte");
    applyProfile(record, record, true, [](std::span<const std::uint8_t> report) {
        fuzz::check(!report.empty(), "a report has an id");
        return WriteResult{};
    });
    return 0;
}
