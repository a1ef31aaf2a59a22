// The virtual mouse's report intake: any report, whole or as macro chunks, over every
// connection. A refused report leaves the mouse's settings as they were.

#include "fuzz_support.h"
#include "sim/device_state.h"
#include "sim/report_intake.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Input input(data, size);
    for (bool bluetooth : {false, true}) {
        DeviceState state = factoryState();
        const DeviceState before = state;
        const IntakeVerdict verdict = takeWholeReport(state, input, bluetooth);
        if (!verdict.accepted)
            fuzz::check(state == before, "a refused report changes nothing");
    }
    takeReceiver4kReport(input);
    // The same bytes cut into 64-byte chunks, as the cable and the receiver carry a macro page.
    DeviceState state = factoryState();
    MacroChunkAssembler chunks;
    for (std::size_t at = 0; at < input.size(); at += 64)
        chunks.take(state, input.subspan(at, std::min<std::size_t>(64, input.size() - at)));
    return 0;
}
