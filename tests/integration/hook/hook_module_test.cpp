#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "macros/hook_library.h"
#include "macros/virtual_keys.h"
#include "platform/hook_module.h"
#include "support/child_process.h"
#include "support/run_program.h"
#include "support/thread_names.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using Event = HookEvent;

// The events the module delivered, in order, waited for with a deadline (the module's thread
// delivers them; nothing here sleeps).
class Inbox {
public:
    HookEventCallback callback()
    {
        return [this](const HookEvent& event) {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
            arrived_.notify_all();
        };
    }
    // Every event up to and including the first equal to last; empty when it does not come.
    std::vector<Event> until(Event last)
    {
        std::unique_lock lock(mutex_);
        std::vector<Event> out;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (true) {
            while (!events_.empty()) {
                out.push_back(events_.front());
                events_.pop_front();
                if (out.back() == last)
                    return out;
            }
            if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout && events_.empty())
                return {};
        }
    }

    // What arrived so far, without waiting.
    std::size_t pending()
    {
        std::lock_guard lock(mutex_);
        return events_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Event> events_;
};

// The module's own threads.
std::size_t hookThreads() { return test::threadNames().count("hook-x11"); }

struct HookOnX : ::testing::Test {
    test::XServer server;
    Inbox inbox;
    std::unique_ptr<HookModule> hook;

    void SetUp() override
    {
        ASSERT_TRUE(server.ok()) << "no Xvfb";
        ::setenv("DISPLAY", server.display().c_str(), 1);
        hook = std::make_unique<HookModule>(std::vector<std::filesystem::path>{KESTROVA_HOOK_MODULE_DIR});
        ASSERT_TRUE(hook->loaded()) << hook->loadError();
        ASSERT_EQ(hook->entryCount(), 7) << hook->loadError();
    }
    void TearDown() override
    {
        hook.reset();
        ::unsetenv("DISPLAY");
    }

    void xdotool(std::vector<std::string> args)
    {
        const test::ProgramResult r = test::runProgram("/usr/bin/xdotool", args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
};

HookEvent down(VirtualKey key) { return HookKey{key, true}; }
HookEvent up(VirtualKey key) { return HookKey{key, false}; }
HookEvent down(HookButtonId button) { return HookButton{button, true}; }
HookEvent up(HookButtonId button) { return HookButton{button, false}; }

TEST_F(HookOnX, KeysAndButtonsArriveWhileEnabled)
{
    hook->installHook(inbox.callback());
    hook->enableHook(true);
    hook->enableMouseHook(true);
    xdotool({"key", "a", "click", "8", "click", "9", "click", "1", "click", "3", "click", "2"});
    EXPECT_EQ(inbox.until(up(HookButtonId::Middle)),
              (std::vector<Event>{down('A'), up('A'),
                                  down(HookButtonId::Back), up(HookButtonId::Back),
                                  down(HookButtonId::Forward), up(HookButtonId::Forward),
                                  down(HookButtonId::Left), up(HookButtonId::Left), down(HookButtonId::Right), up(HookButtonId::Right),
                                  down(HookButtonId::Middle), up(HookButtonId::Middle)}));
}

TEST_F(HookOnX, EachKindArrivesOnlyWhileItsSwitchIsOn)
{
    hook->installHook(inbox.callback());
    // Keys off: the key is not seen, the click after it is.
    hook->enableHook(false);
    hook->enableMouseHook(true);
    xdotool({"key", "b", "click", "1"});
    EXPECT_EQ(inbox.until(up(HookButtonId::Left)), (std::vector<Event>{down(HookButtonId::Left), up(HookButtonId::Left)}));
    // Buttons off: the click is not seen, the key after it is. The wheel stays off too.
    hook->enableHook(true);
    hook->enableMouseHook(false);
    hook->mouseWheelEnable(false);
    xdotool({"click", "1", "click", "4", "key", "c"});
    EXPECT_EQ(inbox.until(up('C')), (std::vector<Event>{down('C'), up('C')}));
}

TEST_F(HookOnX, KeysFollowTheLayoutInForce)
{
    hook->installHook(inbox.callback());
    hook->enableHook(true);
    const test::ProgramResult layout = test::runProgram("/usr/bin/setxkbmap", {"-display", server.display(), "fr"});
    ASSERT_EQ(layout.exitCode, 0) << layout.err;
    // xdotool types the keys where the French layout has them: 'a' beside Tab, 'q' on the home
    // row, '1' on the digit row with Shift.
    xdotool({"key", "a", "key", "q", "key", "1"});
    const std::vector<Event> events = inbox.until(up('1'));
    const std::vector<Event> expected{down('A'), up('A'), down('Q'), up('Q')};
    ASSERT_GE(events.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<Event>(events.begin(), events.begin() + 4), expected);
    EXPECT_NE(std::find(events.begin(), events.end(), down('1')), events.end());
}

TEST_F(HookOnX, RemoveHookStopsTheThreadAndDelivery)
{
    Inbox first;
    hook->installHook(first.callback());
    hook->enableHook(true);
    EXPECT_EQ(hookThreads(), 1u);
    hook->removeHook();
    EXPECT_EQ(hookThreads(), 0u);

    // Only the receiver installed now hears the next key.
    hook->installHook(inbox.callback());
    xdotool({"key", "d"});
    EXPECT_EQ(inbox.until(up('D')), (std::vector<Event>{down('D'), up('D')}));
    hook->removeHook();
    EXPECT_EQ(hookThreads(), 0u);
    EXPECT_EQ(first.pending(), 0u) << "the receiver removed first heard nothing";
}

TEST(HookModule, WithoutADisplayEveryEntryIsEmpty)
{
    HookModule hook({KESTROVA_HOOK_MODULE_DIR}, false);
    EXPECT_FALSE(hook.loaded());
    EXPECT_EQ(hook.entryCount(), 0);
    bool called = false;
    hook.installHook([&](const HookEvent&) { called = true; });
    hook.enableHook(true);
    hook.enableMouseHook(true);
    hook.removeHook();
    hook.removeMouseHook();
    EXPECT_FALSE(called);
}

TEST(HookModule, AnXServerThatDoesNotAnswerIsSurvived)
{
    ::setenv("DISPLAY", ":65000", 1);
    {
        HookModule hook({KESTROVA_HOOK_MODULE_DIR}, true);
        ASSERT_TRUE(hook.loaded()) << hook.loadError();
        hook.installHook([](const HookEvent&) {});
        hook.enableHook(true);
        EXPECT_EQ(hookThreads(), 0u) << "no thread without a server";
        hook.removeHook();
    }
    ::unsetenv("DISPLAY");
}

TEST(HookModule, MissingExportsLeaveOnlyTheirEntriesEmpty)
{
    HookModule hook({KESTROVA_PARTIAL_HOOK_MODULE_DIR}, true);
    ASSERT_TRUE(hook.loaded()) << hook.loadError();
    EXPECT_EQ(hook.entryCount(), 2);
    EXPECT_NE(hook.loadError().find("removemousehook"), std::string::npos) << hook.loadError();
    hook.installHook([](const HookEvent&) {});
    hook.removeHook();
    hook.enableHook(true);
    hook.installMouseHook();
}

TEST(HookModule, TheModulesMessagesBecomeEvents)
{
    struct Case {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::optional<HookEvent> event;
    };
    const Case cases[] = {
        {kHookEventMessage, 'A', kHookKeyDown, down('A')},
        {kHookEventMessage, 'A', 1, up('A')},
        {kHookEventMessage, 'A', 7, up('A')}, // any flag but key-down is a release
        {kHookEventMessage, 0, kHookKeyDown, down(0)},
        {kHookEventMessage, WM_LBUTTONDOWN, 0, down(HookButtonId::Left)},
        {kHookEventMessage, WM_RBUTTONUP, 0, up(HookButtonId::Right)},
        {kHookEventMessage, WM_LBUTTONUP, 7, up(HookButtonId::Left)}, // lParam means nothing here
        {kHookEventMessage, WM_MBUTTONDOWN, 0, down(HookButtonId::Middle)},
        {kHookEventMessage, WM_XBUTTONDOWN, kHookSideButtonBack, down(HookButtonId::Back)},
        {kHookEventMessage, WM_XBUTTONUP, kHookSideButtonForward, up(HookButtonId::Forward)},
        {kHookEventMessage, WM_XBUTTONDOWN, 3, std::nullopt}, // no side button of that number
        {kHookEventMessage, 0x20A, 120, std::nullopt},        // the wheel, which nothing takes
        {kHookEventMessage + 1, 'A', kHookKeyDown, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hookEventOf(c.message, c.wParam, c.lParam), c.event) << c.message << " " << c.wParam << " " << c.lParam;
}

TEST(HookModule, AMissingModuleLeavesEveryEntryEmpty)
{
    HookModule hook({"/nonexistent"}, true);
    EXPECT_FALSE(hook.loaded());
    EXPECT_EQ(hook.entryCount(), 0);
    EXPECT_NE(hook.loadError().find(kHookModuleFileName), std::string::npos);
    hook.enableHook(true);
}

} // namespace
} // namespace kestrova
