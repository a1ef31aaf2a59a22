#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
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
using Event = std::pair<std::uintptr_t, std::intptr_t>;

// The events the module delivered, in order, waited for with a deadline (the module's thread
// delivers them; nothing here sleeps).
class Inbox {
public:
    HookEventCallback callback()
    {
        return [this](unsigned message, std::uintptr_t w, std::intptr_t l) {
            std::lock_guard lock(mutex_);
            if (message == UM_HOOK_EVENT)
                events_.emplace_back(w, l);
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

constexpr std::intptr_t kUp = 1;

TEST_F(HookOnX, KeysAndButtonsArriveWhileEnabled)
{
    hook->installHook(inbox.callback());
    hook->enableHook(true);
    hook->enableMouseHook(true);
    xdotool({"key", "a", "click", "8", "click", "9", "click", "1", "click", "3", "click", "2"});
    EXPECT_EQ(inbox.until({WM_MBUTTONUP, 0}),
              (std::vector<Event>{{'A', kHookKeyDown}, {'A', kUp},
                                  {WM_XBUTTONDOWN, kHookSideButtonBack}, {WM_XBUTTONUP, kHookSideButtonBack},
                                  {WM_XBUTTONDOWN, kHookSideButtonForward}, {WM_XBUTTONUP, kHookSideButtonForward},
                                  {WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}, {WM_RBUTTONDOWN, 0}, {WM_RBUTTONUP, 0},
                                  {WM_MBUTTONDOWN, 0}, {WM_MBUTTONUP, 0}}));
}

TEST_F(HookOnX, EachKindArrivesOnlyWhileItsSwitchIsOn)
{
    hook->installHook(inbox.callback());
    // Keys off: the key is not seen, the click after it is.
    hook->enableHook(false);
    hook->enableMouseHook(true);
    xdotool({"key", "b", "click", "1"});
    EXPECT_EQ(inbox.until({WM_LBUTTONUP, 0}), (std::vector<Event>{{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}}));
    // Buttons off: the click is not seen, the key after it is. The wheel stays off too.
    hook->enableHook(true);
    hook->enableMouseHook(false);
    hook->mouseWheelEnable(false);
    xdotool({"click", "1", "click", "4", "key", "c"});
    EXPECT_EQ(inbox.until({'C', kUp}), (std::vector<Event>{{'C', kHookKeyDown}, {'C', kUp}}));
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
    const std::vector<Event> events = inbox.until({'1', kUp});
    const std::vector<Event> expected{{'A', kHookKeyDown}, {'A', kUp}, {'Q', kHookKeyDown}, {'Q', kUp}};
    ASSERT_GE(events.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<Event>(events.begin(), events.begin() + 4), expected);
    EXPECT_NE(std::find(events.begin(), events.end(), Event{'1', kHookKeyDown}), events.end());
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
    EXPECT_EQ(inbox.until({'D', kUp}), (std::vector<Event>{{'D', kHookKeyDown}, {'D', kUp}}));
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
    hook.installHook([&](unsigned, std::uintptr_t, std::intptr_t) { called = true; });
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
        hook.installHook([](unsigned, std::uintptr_t, std::intptr_t) {});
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
    hook.installHook([](unsigned, std::uintptr_t, std::intptr_t) {});
    hook.removeHook();
    hook.enableHook(true);
    hook.installMouseHook();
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
