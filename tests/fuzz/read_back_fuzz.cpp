// The read-back decoders and the Bluetooth reply: what they store is in the range the record
// gives those fields, and a reply too short to hold every block changes nothing.

#include "fuzz_support.h"
#include "protocol/query_profile.h"

using namespace kestrova;

namespace {

void checkRanges(const ProfileConfig& c)
{
    fuzz::check(c.currentStage >= 0 && c.currentStage < static_cast<std::int32_t>(kStageCount), "stage in 0..7");
    for (std::int32_t enabled : c.stageEnabled)
        fuzz::check(enabled == 0 || enabled == 1, "a stage is on or off");
    for (std::int32_t v : c.dpiValue)
        fuzz::check(v >= 1 && v <= 65536 + 300, "a stage value fits its two bytes and the high range");
    fuzz::check(c.pollingRate >= 0 && c.pollingRate <= 15, "polling nibble");
    fuzz::check(c.lightMode >= 0 && c.lightMode <= 15, "lighting mode nibble");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Input input(data, size);
    ProfileConfig config;
    config.dpiValue.fill(1);
    const ProfileConfig before = config;
    if (size >= 1)
        decodePollingByte(config, input[0]);
    decodeDpiBlock(config, input);
    decodeLightingBlock(config, input);
    checkRanges(config);

    ProfileConfig fromBle = before;
    const bool taken = decodeBleQueryReply(fromBle, input);
    if (!taken)
        fuzz::check(fromBle == before, "a Bluetooth reply that is not taken changes nothing");
    else
        checkRanges(fromBle);
    fuzz::check(taken || size < kBleQueryReplySize || input[0] != 0xA0, "a whole reply is taken");
    return 0;
}
