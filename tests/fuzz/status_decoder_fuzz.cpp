// Status packets: from reports and from the words of each path, decoded for every path.

#include "fuzz_support.h"
#include "protocol/status_decoder.h"

using namespace kestrova;

// Feeds the same input to the status decoder by two routes, as one report and as two words, and
// decodes each packet for all four paths. No result is compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Input input(data, size);
    constexpr Link kPaths[] = {Link::Receiver24, Link::Bluetooth, Link::Receiver4kA,
                                     Link::Receiver4kB};
    if (const auto packet = statusFromReport(input))
        for (Link path : kPaths)
            decodeStatus(path, *packet);
    // Low byte first: bytes 34 12 make 0x1234. Shorter input skips this route.
    if (size >= 4) {
        const auto code = static_cast<std::uint16_t>(input[0] | input[1] << 8);
        const auto value = static_cast<std::uint16_t>(input[2] | input[3] << 8);
        const StatusPacket packet = statusFromWords(code, value);
        for (Link path : kPaths)
            decodeStatus(path, packet);
    }
    return 0;
}
