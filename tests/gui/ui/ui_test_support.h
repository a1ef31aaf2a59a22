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
#include "ui/notification.h"
#include "ui/resource_manager.h"
#include "ui/window_impl_base.h"

namespace kestrova::ui::test {

inline QString skinFolder() { return QStringLiteral(KESTROVA_GUI_SUITE_DIR "/skins"); }

// A notification as the tests compare it.
struct Seen {
    std::string type;
    std::string sender;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::string virtualWindow{};

    static Seen of(const Notification& n) { return {n.type, n.sender, n.wParam, n.lParam, n.virtualWindow}; }
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& s)
    {
        return out << '{' << s.type << ' ' << s.sender << ' ' << s.wParam << ' ' << s.lParam << ' '
                   << s.virtualWindow << '}';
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
    std::function<void(const Notification&)> onNotify;
    std::function<void(TimerId)> onTimerFired;

protected:
    void initWindow() override { ++initRuns; }
    void notify(const Notification& n) override
    {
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

    ResourceManager resources{skinFolder()};
    RecordingWindow window{resources};
};

} // namespace kestrova::ui::test
