// The page core's status entries, driven by a sequence of packets: each step's first byte picks
// the entry (Bluetooth notification, 2.4 GHz or 4 kHz words, a 4 kHz family B report, a cable
// monitor status or plug). The battery the page shows stays a level from 0 to 100.

#include "fuzz_support.h"
#include "page/device_page_core.h"
#include "profiles/shared_profiles.h"
#include "platform/platform_store_files.h"
#include "support/recording_target.h"

using namespace kestrova;

namespace {

std::uint16_t word(fuzz::Input b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    fuzz::ScratchFile scratch("ms_5/pro.data", {});
    const PlatformStoreFiles files;
    SharedProfiles profiles(files, scratch.path());
    ConnectionMode mode;
    test::RecordingTarget target;
    NullPageView view;
    DevicePageCore page(mode, profiles, DevicePagePorts{target, view});
    // Steps of one selector byte, one length byte and that many bytes.
    while (input.size() >= 2) {
        const std::uint8_t entry = input[0];
        const std::size_t length = std::min<std::size_t>(input[1], input.size() - 2);
        const fuzz::Input bytes = input.subspan(2, length);
        input = input.subspan(2 + length);
        switch (entry % 5) {
        case 0: page.bleNotification(bytes); break;
        case 1:
            if (bytes.size() >= 4)
                page.decodeStatusWord24(word(bytes, 0), word(bytes, 2));
            break;
        case 2:
            if (bytes.size() >= 4)
                page.decodeStatusWord4kA(word(bytes, 0), word(bytes, 2));
            break;
        case 3: page.decodeStatusBytes4kB(bytes); break;
        case 4:
            if (bytes.size() >= 4)
                page.onCableEvent(message::CableStatus{word(bytes, 0), word(bytes, 2)});
            else if (bytes.size() == 1)
                page.onCableEvent(message::CablePlug{(bytes[0] & 1) != 0});
            break;
        }
        const BatteryDisplay battery = page.battery();
        fuzz::check(battery.level >= 0 && battery.level <= 100, "the battery level shown is 0 to 100");
    }
    profiles.flushSaves();
    return 0;
}
