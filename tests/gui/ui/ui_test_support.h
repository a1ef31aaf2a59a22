/*
 * Records what a window or a notification handler is told, so that tests can compare it afterwards
 * with lists of expected values. A test starts from WindowFixture, acts on its RecordingWindow and
 * then reads the public vectors and counters, or puts a function in onNotify or onTimerFired to
 * react during the call. Notifications are kept as Seen, a copy that can be compared and printed.
 * The records are plain members without a lock, so a test reads them on the UI thread, after
 * joining the threads it started.
 */
#pragma once
// What the ui suites share: the test skin folder, a window that records everything it is told,
// and a virtual-window handler that does the same.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "common/messages.h"
#include "common/overloaded.h"
#include "ui/notification.h"
#include "ui/resource_manager.h"
#include "ui/window_impl_base.h"

namespace kestrova::ui::test {

// The macro has to be a string literal given by the build, since it is joined to the path at
// compile time.
inline QString skinFolder() { return QStringLiteral(KESTROVA_GUI_SUITE_DIR "/skins"); }

// Short, for the tables of expected notifications.
using E = ControlEvent;

// A notification as the tests compare it.
struct Seen {
    ControlEvent kind = ControlEvent::Click;
    std::string sender;
    Payload payload{};
    std::string virtualWindow{};

    static Seen of(const Notification &n) { return {n.kind, n.sender, n.payload, n.virtualWindow}; }
    bool operator==(const Seen&) const = default;
    // Lets a failed comparison show its values. Every alternative of Payload needs a lambda here
    // or the visit does not compile. The hex set for a colour sticks to the stream, so it is set
    // back to decimal before anything else is printed.
    friend std::ostream& operator<<(std::ostream& out, const Seen& s)
    {
        out << '{' << static_cast<int>(s.kind) << ' ' << s.sender << ' ';
        std::visit(Overloaded{[&](std::monostate) { out << '-'; }, [&](Toggle t) { out << "on " << t.on; },
                              [&](ItemChange i) { out << "item " << i.index << " from " << i.previous; },
                              [&](SliderValue v) { out << "value " << v.value; },
                              [&](ColourPick c) { out << "colour " << std::hex << c.argb << std::dec; },
                              [&](TimerTick t) { out << "timer " << t.id; }},
                   s.payload);
        return out << ' ' << s.virtualWindow << '}';
    }
};

struct SeenMessage {
    Message message;
    std::thread::id thread;
};

class RecordingWindow : public WindowImplBase {
public:
    explicit RecordingWindow(ResourceManager& resources, QString skin = QStringLiteral("window.xml"))
        : WindowImplBase(resources), skin_(std::move(skin))
    {
    }

    std::string_view windowClassName() const override { return "TestWnd"; }
    QString skinFile() const override { return skin_; }

    std::vector<Seen> seen;
    std::vector<SeenMessage> messages;
    std::vector<TimerId> timers;
    int finalMessages = 0;
    int initRuns = 0;
    bool allowClose = true;
    // An empty function throws when called, so the overrides test these two first.
    std::function<void(const Notification&)> onNotify;
    std::function<void(TimerId)> onTimerFired;

protected:
    void initWindow() override { ++initRuns; }
    void notify(const Notification& n) override
    {
        // Recorded first, so onNotify already finds its own notification in seen.
        seen.push_back(Seen::of(n));
        if (onNotify)
            onNotify(n);
    }
    void handleMessage(const Message& message) override { messages.push_back({message, std::this_thread::get_id()}); }
    void onTimer(TimerId id) override
    {
        timers.push_back(id);
        if (onTimerFired)
            onTimerFired(id);
    }
    bool onCloseRequest() override { return allowClose; }
    void onFinalMessage() override { ++finalMessages; }

private:
    QString skin_;
};

class RecordingPump : public NotifyPump {
public:
    std::vector<Seen> seen;
    void notify(const Notification& n) override { seen.push_back(Seen::of(n)); }
};

// A created, shown window on a fresh resource manager with the English texts.
class WindowFixture : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so tests may take a created and
    // shown window as given.
    void SetUp() override
    {
        ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
        const UiStatus created = window.create(nullptr, WindowStyle::Main);
        ASSERT_TRUE(created.ok()) << created.error().toStdString();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
        // Showing gives the first control the focus; the tests start after that.
        QCoreApplication::processEvents();
        window.seen.clear();
    }

    PaintManager& pm() { return window.paintManager(); }
    template <class W>
    W* widget(const char* name)
    {
        return window.widget()->findChild<W*>(QLatin1String(name));
    }

    // The window is built on resources, so it is declared second and destroyed first.
    ResourceManager resources{skinFolder()};
    RecordingWindow window{resources};
};

} // namespace kestrova::ui::test
