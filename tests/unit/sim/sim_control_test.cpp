// The one-line control protocol and the JSON state it prints.

#include <gmock/gmock.h>

#include "sim/sim_control.h"

#include "sim_rig.h"

namespace kestrova::test {
namespace {

class Control : public SimRig {
protected:
    SimControl control{mouse};
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(Control, CommandsActOnTheMouse)
{
    struct Case {
        const char* line;
        std::function<bool()> done;
    };
    const std::vector<Case> cases{
        {"plug cable", [&] { return mouse.cablePlugged(); }},
        {"plug 2.4g", [&] { return mouse.firstReceiver(LinkKind::Receiver24) >= 0 && mouse.receiver(0)->plugged; }},
        {"unplug 2.4g", [&] { return !mouse.receiver(0)->plugged; }},
        {"plug 2.4g", [&] { return mouse.receiver(0)->plugged && mouse.receivers().size() == 1; }},
        {"plug 4k-a", [&] { return mouse.firstReceiver(LinkKind::Receiver4kA) >= 0; }},
        {"plug 4k-b", [&] { return mouse.firstReceiver(LinkKind::Receiver4kB) >= 0; }},
        {"  plug   ble ", [&] { return mouse.bluetoothUp(); }},
        {"unplug ble", [&] { return !mouse.bluetoothUp(); }},
        {"press dpi", [&] { return mouse.state().activeStage == 3; }},
        {"polling 250", [&] { return mouse.state().pollingInterval == 4; }},
        {"lighting 9", [&] { return mouse.state().lighting.mode == 9; }},
        {"battery 45", [&] { return mouse.state().batteryLevel == 45; }},
        {"charging on", [&] { return mouse.state().charging; }},
        {"charging off", [&] { return !mouse.state().charging; }},
        {"power off", [&] { return !mouse.status().powered; }},
        {"power on", [&] { return mouse.status().powered; }},
        {"battery-interval 1000", [&] { return mouse.status().batteryInterval == Milliseconds{1000}; }},
        {"fault drop-acks on", [&] { return mouse.faults().dropAcks; }},
        {"fault drop-acks off", [&] { return !mouse.faults().dropAcks; }},
        {"fault refuse-acks on", [&] { return mouse.faults().refuseAcks; }},
        {"fault fail-writes 3", [&] { return mouse.faults().failWrites == 3; }},
        {"fault fail-writes on", [&] { return mouse.faults().failWrites < 0; }},
        {"fault fail-writes off", [&] { return mouse.faults().failWrites == 0; }},
        {"fault late-answers on", [&] { return mouse.faults().answerDelay == Milliseconds{1000}; }},
        {"fault late-answers 250", [&] { return mouse.faults().answerDelay == Milliseconds{250}; }},
        {"fault no-answers on", [&] { return mouse.faults().noAnswers; }},
        {"fault silent on", [&] { return mouse.faults().silent; }},
        {"fault unplug-mid-write on", [&] { return mouse.faults().unplugAfter == 1; }},
        {"fault short-reads on", [&] { return mouse.faults().shortReads; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(control.handleCommand(c.line), "ok");
        EXPECT_TRUE(c.done());
    }
}

TEST_F(Control, BadCommandsAreAnsweredWithAnError)
{
    for (const char* line : {"", "plug", "plug usb", "unplug 4k-a", "press", "press left", "polling 300", "polling 2000",
                             "lighting 16", "lighting x", "battery 101", "battery -1", "charging maybe", "fault silent",
                             "fault bogus on", "fault silent maybe", "state now", "dance"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(control.handleCommand(line).rfind("error: ", 0), 0u);
    }
    EXPECT_EQ(mouse.state(), factoryState());
}

TEST_F(Control, AWrongLineIsToldTheCommandsOrTheFaultsThereAre)
{
    const std::pair<const char*, const char*> cases[] = {
        {"fault", "fail-writes"}, {"fault bogus on", "late-answers"}, {"fault silent", "unplug-mid-write"},
        {"dance", "press dpi"},   {"plug", "fault NAME"},            {"", "empty command"},
    };
    for (const auto& [line, mentioned] : cases)
        EXPECT_THAT(control.handleCommand(line), ::testing::HasSubstr(mentioned)) << line;
}

TEST_F(Control, StatePrintsTheDeviceAsJson)
{
    control.handleCommand("plug 2.4g");
    control.handleCommand("press dpi");
    DeviceState s = mouse.state();
    s.buttons[0] = ButtonTriple{18, 0, 1};
    s.macroPages[1] = MacroPage{};
    s.macroPages[1][25] = 1;
    s.macroPages[1][26] = 10;
    s.macroPages[1][27] = 4;
    mouse.setState(s);
    const std::string json = control.handleCommand("state");
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
    for (const char* part :
         {"\"stages\":[{\"dpi\":800,\"enabled\":true,\"colour\":[255,0,0]},", "\"activeStage\":3",
          "\"lighting\":{\"mode\":3,\"brightness\":8,\"speed\":3,\"colour\":[0,255,0]}",
          "\"polling\":{\"intervalMs\":1,\"rate\":1000,\"highSpeedOption\":3}", "\"buttons\":[[18,0,1],[3,0,0],",
          "\"macroPages\":[1]", "\"macros\":[{\"button\":1,\"startPage\":1,\"repeat\":0,\"events\":1}]",
          "\"receivers\":[{\"id\":0,\"kind\":\"2.4g\",\"key\":\"2a7b3c4d\",\"plugged\":true,\"linked\":true}]",
          "\"reports\":{\"accepted\":0,\"refused\":0,\"lost\":0}"}) {
        EXPECT_TRUE(has(json, part)) << part << "\n" << json;
    }
    // Braces and brackets balance, outside strings.
    int depth = 0;
    for (char c : json) {
        depth += (c == '{' || c == '[') ? 1 : (c == '}' || c == ']') ? -1 : 0;
        EXPECT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

} // namespace
} // namespace kestrova::test
