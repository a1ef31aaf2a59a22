// The virtual mouse's control lines, one per input line: every answer is "ok", an error or the
// state document.

#include <string_view>

#include "fuzz_support.h"
#include "sim/sim_control.h"
#include "sim/virtual_clock.h"
#include "sim/virtual_mouse.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    VirtualClock clock;
    VirtualMouse mouse(clock);
    mouse.addReceiver(Link::Receiver24);
    SimControl control(mouse);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string answer = control.handleCommand(text.substr(start, end - start));
        fuzz::check(answer == "ok" || answer.rfind("error", 0) == 0 || answer.rfind("{", 0) == 0,
                    "every line gets ok, an error or the state");
        start = end + 1;
    }
    // Timed behaviour the lines set up runs without trouble.
    clock.advance(Milliseconds{5000});
    return 0;
}
