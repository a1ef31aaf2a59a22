/*
 * Turns the virtual mouse's one-line JSON answer into a ReportedMouse. mouseState() asks the
 * control socket for the line and hands it to parseMouseStateLine(), which checks two array sizes
 * first and then copies field by field into the result. No answer and an unusable line both come
 * back as nullopt, so a caller cannot tell them apart.
 */
#include "support/mouse_state_line.h"

#include "platform/control_socket.h"
#include "support/json_value.h"

namespace kestrova::test {

namespace {

// Keeps only the low 8 bits: 255 stays 255, while 256 would become 0.
std::uint8_t byte(const JsonValue& v) { return static_cast<std::uint8_t>(v.integer()); }

Rgb colour(const JsonValue& v) { return {byte(v[std::size_t{0}]), byte(v[1]), byte(v[2])}; }

} // namespace

std::optional<ReportedMouse> parseMouseStateLine(std::string_view line)
{
    const std::optional<JsonValue> doc = parseJson(line);
    // The loops over stages and buttons run to fixed counts, so a line with one entry too many or
    // too few is refused here, before a result is built from it.
    if (!doc || (*doc)["stages"].size() != kSimStageCount || (*doc)["buttons"].size() != kSimButtonCount)
        return std::nullopt;
    const JsonValue& d = *doc;
    ReportedMouse m;
    // An alias into m, so filling s fills the state that is returned.
    DeviceState& s = m.state;
    for (std::size_t i = 0; i < kSimStageCount; ++i) {
        const JsonValue& stage = d["stages"][i];
        s.stages[i] = {static_cast<std::uint16_t>(stage["dpi"].integer()), stage["enabled"].boolean(), colour(stage["colour"])};
    }
    s.activeStage = byte(d["activeStage"]);
    const JsonValue& sensor = d["sensor"];
    s.sensor = {byte(sensor["liftOff"]), byte(sensor["ripple"]), byte(sensor["angleSnap"]), byte(sensor["motionSync"])};
    const JsonValue& lighting = d["lighting"];
    s.lighting = {byte(lighting["mode"]), byte(lighting["brightness"]), byte(lighting["speed"]), colour(lighting["colour"])};
    s.sleepTimer = byte(d["sleepTimer"]);
    s.lightOffTimer = byte(d["lightOffTimer"]);
    s.debounce = byte(d["debounce"]);
    s.pollingInterval = byte(d["polling"]["intervalMs"]);
    s.highSpeedPolling = byte(d["polling"]["highSpeedOption"]);
    for (std::size_t b = 0; b < kSimButtonCount; ++b) {
        const JsonValue& triple = d["buttons"][b];
        s.buttons[b] = {byte(triple[std::size_t{0}]), byte(triple[1]), byte(triple[2])};
    }
    s.batteryLevel = byte(d["battery"]["level"]);
    s.charging = d["battery"]["charging"].boolean();
    // Unlike stages and buttons, macros have no fixed count; an empty list leaves m.macros empty.
    for (std::size_t i = 0; i < d["macros"].size(); ++i) {
        const JsonValue& macro = d["macros"][i];
        m.macros.push_back({static_cast<int>(macro["button"].integer()), static_cast<int>(macro["startPage"].integer()),
                            static_cast<int>(macro["repeat"].integer()), static_cast<int>(macro["events"].integer()),
                            macro["error"].text()});
    }
    m.accepted = static_cast<int>(d["reports"]["accepted"].integer());
    m.refused = static_cast<int>(d["reports"]["refused"].integer());
    return m;
}

std::optional<ReportedMouse> mouseState(const std::string& socket)
{
    const std::optional<std::string> line = sendControlCommand(socket, "state");
    return line ? parseMouseStateLine(*line) : std::nullopt;
}

} // namespace kestrova::test
