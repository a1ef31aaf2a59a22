// The one-line control protocol and the JSON state it prints.

#include <gmock/gmock.h>

#include "sim/sim_control.h"
#include "support/mouse_state_line.h"

#include "sim_rig.h"

namespace kestrova::test {
namespace {

class Control : public SimRig {
protected:
    SimSleepEvents sleep;
    SimControl control{mouse, &sleep};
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
        {"plug 2.4g", [&] { return mouse.firstReceiver(Link::Receiver24) >= 0 && mouse.receiver(0)->plugged; }},
        {"unplug 2.4g", [&] { return !mouse.receiver(0)->plugged; }},
        {"plug 2.4g", [&] { return mouse.receiver(0)->plugged && mouse.receivers().size() == 1; }},
        {"plug 4k-a", [&] { return mouse.firstReceiver(Link::Receiver4kA) >= 0; }},
        {"plug 4k-b", [&] { return mouse.firstReceiver(Link::Receiver4kB) >= 0; }},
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
        {"sleep", [&] { return !mouse.status().powered; }},
        {"wake", [&] { return mouse.status().powered; }},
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
                             "fault bogus on", "fault silent maybe", "state now", "dance", "forget all", "sleep 5",
                             "resume now"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(control.handleCommand(line).rfind("error: ", 0), 0u);
    }
    EXPECT_EQ(mouse.state(), factoryState());
}

// Forgetting takes every setting back to the factory's (buttons and macro pages too) and keeps
// what is not a setting; waking sends a packet at once, where sleeping let none through.
TEST_F(Control, TheMouseForgetsSleepsAndWakes)
{
    DeviceState changed = mouse.state();
    changed.stages[0].dpi = 12000;
    changed.buttons[3] = ButtonTriple{9, 1, 2};
    changed.macroPages[7] = MacroPage{};
    changed.batteryLevel = 42;
    mouse.setState(changed);
    ASSERT_EQ(control.handleCommand("forget"), "ok");
    DeviceState expected = factoryState();
    expected.batteryLevel = 42;
    EXPECT_EQ(mouse.state(), expected);

    mouse.addReceiver(Link::Receiver24);
    mouse.clearLog();
    ASSERT_EQ(control.handleCommand("sleep"), "ok");
    mouse.setBattery(40);
    EXPECT_TRUE(mouse.sent().empty());
    ASSERT_EQ(control.handleCommand("wake"), "ok");
    ASSERT_EQ(mouse.sent().size(), 1u);
    EXPECT_EQ(mouse.sent()[0].link.kind, Link::Receiver24);
}

TEST_F(Control, SuspendAndResumeAreTheComputersSleepEvents)
{
    std::vector<SleepEvent> heard;
    sleep.start([&](SleepEvent e) { heard.push_back(e); });
    EXPECT_EQ(control.handleCommand("suspend"), "ok");
    EXPECT_EQ(control.handleCommand("resume"), "ok");
    EXPECT_EQ(heard, (std::vector<SleepEvent>{SleepEvent::Suspending, SleepEvent::Resumed}));
    sleep.stop();
    EXPECT_EQ(control.handleCommand("resume"), "ok");
    EXPECT_EQ(heard.size(), 2u);
    SimControl withoutEvents{mouse};
    EXPECT_EQ(withoutEvents.handleCommand("resume").rfind("error: ", 0), 0u);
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

// What the tests of the running program read from the line is what the mouse holds, field by
// field: a value at one place of the line must not be read as another's.
TEST_F(Control, TheStateLineReadsBackAsTheMouseHoldsIt)
{
    control.handleCommand("plug 2.4g");
    DeviceState s = mouse.state();
    for (std::size_t i = 0; i < kSimStageCount; ++i)
        s.stages[i] = {static_cast<std::uint16_t>(100 * i + 50), i % 2 == 0,
                       Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 10), static_cast<std::uint8_t>(i + 20)}};
    s.activeStage = 6;
    s.sensor = {1, 2, 3, 4};
    s.lighting = {7, 9, 5, Rgb{1, 2, 3}};
    s.sleepTimer = 11;
    s.lightOffTimer = 12;
    s.debounce = 13;
    s.pollingInterval = 4;
    s.highSpeedPolling = 5;
    for (std::size_t b = 0; b < kSimButtonCount; ++b)
        s.buttons[b] = {static_cast<std::uint8_t>(b % 16 + 1), static_cast<std::uint8_t>(b + 30), static_cast<std::uint8_t>(b + 60)};
    s.buttons[5] = ButtonTriple{18, 0, 1};
    s.buttons[8] = ButtonTriple{18, 0, 9}; // no macro there
    s.macroPages[1] = MacroPage{};
    s.macroPages[1][25] = 2;
    s.macroPages[1][26] = 10;
    s.macroPages[1][27] = 4;
    s.batteryLevel = 42;
    s.charging = true;
    mouse.setState(s);

    const std::optional<ReportedMouse> read = parseMouseStateLine(control.handleCommand("state"));
    ASSERT_TRUE(read.has_value());
    DeviceState expected = mouse.state();
    expected.macroPages.clear();
    EXPECT_EQ(read->state, expected);
    ASSERT_EQ(read->macros.size(), 2u);
    const MacroReadResult held = readMacro(s.macroPages, 1);
    ASSERT_TRUE(held.macro.has_value());
    EXPECT_EQ(read->macros[0], (HeldMacro{6, 1, static_cast<int>(held.macro->repeat),
                                          static_cast<int>(held.macro->events.size()), ""}));
    EXPECT_EQ(read->macros[1].button, 9);
    EXPECT_FALSE(read->macros[1].error.empty());
    EXPECT_FALSE(parseMouseStateLine("error: unknown command").has_value());
    EXPECT_FALSE(parseMouseStateLine("{\"stages\":[]}").has_value());
}

} // namespace
} // namespace kestrova::test
