#pragma once
// The virtual mouse's `state` line (its control socket's answer) read back into the mouse's own
// terms, so that a test of the running program checks a stage or a button by its place instead
// of searching the line's text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/device_state.h"

namespace kestrova::test {

// A macro the mouse plays for a button, as the line sums it up.
struct HeldMacro {
    int button = 0; // 1 to 18
    int startPage = 0;
    int repeat = 0;
    int events = 0;
    std::string error; // why the macro memory did not read, when it did not

    friend bool operator==(const HeldMacro&, const HeldMacro&) = default;
};

struct ReportedMouse {
    DeviceState state; // without macroPages, which the line gives only by number
    std::vector<HeldMacro> macros;
    int accepted = 0;
    int refused = 0;
};

// Nothing when the line is not a state line.
std::optional<ReportedMouse> parseMouseStateLine(std::string_view line);

// What the virtual mouse behind a control socket (--simulate's) holds; nothing when it does not
// answer.
std::optional<ReportedMouse> mouseState(const std::string& socket);

} // namespace kestrova::test
