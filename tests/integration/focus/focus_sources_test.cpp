// The desktop adapters on real desktops: X11 with openbox and two X clients, sway (headless)
// with two Wayland clients. Focus is moved by the desktop's own tools; the adapter must report
// each window in front, woken only by the desktop's events.

#include <gtest/gtest.h>

#include <poll.h>
#include <stdlib.h>

#include <chrono>

#include "platform/focus/wlr_focus_source.h"
#include "platform/focus/x11_focus_source.h"
#include "support/desktop_sessions.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// Reads the source's events as they come until a report satisfies want (bounded).
template <class Want>
bool waitForReport(FocusSource& source, std::vector<FocusedWindow>& reports, Want want)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        for (const FocusedWindow& w : reports)
            if (want(w))
                return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{source.eventDescriptor(), POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0 || !source.dispatch())
            return false;
    }
}

std::string names(const std::vector<FocusedWindow>& reports)
{
    std::string s;
    for (const FocusedWindow& w : reports)
        s += "[" + w.appId + "/" + w.instance + "/" + w.executable + "/" + w.title + "] ";
    return s;
}

TEST(X11FocusSource, ReportsEachWindowTheWindowManagerActivates)
{
    OpenboxDesktop desktop;
    ASSERT_EQ(desktop.problem(), "");
    std::string error;
    std::unique_ptr<X11FocusSource> source = X11FocusSource::connect(desktop.display(), error);
    ASSERT_TRUE(source) << error;
    std::vector<FocusedWindow> reports;
    source->setObserver([&](const FocusedWindow& w) { reports.push_back(w); });

    const std::string clock = desktop.startWindow("/usr/bin/xclock", {"-name", "kclock"}, "kclock");
    ASSERT_TRUE(desktop.setPidOfLastStarted(clock));
    const std::string message = desktop.startWindow("/usr/bin/xmessage", {"-name", "kmessage", "hello"}, "kmessage");
    ASSERT_FALSE(clock.empty());
    ASSERT_FALSE(message.empty());

    ASSERT_TRUE(desktop.activate(clock));
    EXPECT_TRUE(waitForReport(*source, reports, [](const FocusedWindow& w) {
        return w.instance == "kclock" && w.appId == "XClock" && w.executable == "xclock";
    })) << names(reports);
    reports.clear();
    ASSERT_TRUE(desktop.activate(message));
    EXPECT_TRUE(waitForReport(*source, reports, [](const FocusedWindow& w) {
        return w.instance == "kmessage" && w.appId == "Xmessage" && w.title == "kmessage";
    })) << names(reports);
    ASSERT_TRUE(source->current());
    EXPECT_EQ(source->current()->instance, "kmessage");

    const std::vector<FocusedWindow> open = source->openWindows();
    EXPECT_EQ(open.size(), 2u) << names(open);
}

TEST(X11FocusSource, SaysWhyWithoutAWindowManagerThatTellsTheActiveWindow)
{
    XServer bare;
    ASSERT_TRUE(bare.ok());
    std::string error;
    EXPECT_FALSE(X11FocusSource::connect(bare.display(), error));
    EXPECT_NE(error.find("_NET_ACTIVE_WINDOW"), std::string::npos) << error;
    EXPECT_FALSE(X11FocusSource::connect(":9999", error));
    EXPECT_NE(error, "");
}

TEST(WlrFocusSource, ReportsEachWindowSwayFocuses)
{
    TempDir dir;
    SwayDesktop desktop(dir / "runtime");
    ASSERT_EQ(desktop.problem(), "");
    ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    ASSERT_TRUE(desktop.startWindow("org.example.First"));
    ASSERT_TRUE(desktop.startWindow("org.example.Second"));

    std::string error;
    std::unique_ptr<WlrFocusSource> source = WlrFocusSource::connect(desktop.display(), error);
    ASSERT_TRUE(source) << error;
    std::vector<FocusedWindow> reports;
    source->setObserver([&](const FocusedWindow& w) { reports.push_back(w); });
    // The last window mapped takes the focus; sway may list it a moment after it was shown.
    if (!source->current() || source->current()->appId != "org.example.Second") {
        EXPECT_TRUE(waitForReport(*source, reports, [](const FocusedWindow& w) { return w.appId == "org.example.Second"; }))
            << names(reports);
    }
    EXPECT_EQ(source->openWindows().size(), 2u) << names(source->openWindows());

    ASSERT_TRUE(desktop.focus("org.example.First"));
    EXPECT_TRUE(waitForReport(*source, reports, [](const FocusedWindow& w) {
        return w.appId == "org.example.First" && w.title == "org.example.First window";
    })) << names(reports);
    reports.clear();
    ASSERT_TRUE(desktop.focus("org.example.Second"));
    EXPECT_TRUE(waitForReport(*source, reports, [](const FocusedWindow& w) { return w.appId == "org.example.Second"; }))
        << names(reports);
}

TEST(WlrFocusSource, SaysWhyWithoutACompositorThatListsItsWindows)
{
    TempDir dir;
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    std::string error;
    EXPECT_FALSE(WlrFocusSource::connect("wayland-nothing-here", error));
    EXPECT_NE(error, "");
}

} // namespace
} // namespace kestrova::test
