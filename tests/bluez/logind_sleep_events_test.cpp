// The computer's sleep and wake-up from logind on a private system bus (python3-dbusmock's logind
// template): PrepareForSleep becomes Suspending and Resumed, anything else on that signal is
// ignored, and without the login manager or a bus the source says why and stays off.

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

#include "bluez/private_system_bus.h"
#include "platform/logind/logind_sleep_events.h"

namespace kestrova::test {
namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
constexpr int kSignalLimitMs = 10000;

class LogindSleep : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = privateBusMissing())
            GTEST_SKIP() << "no private bus: " << *missing;
        ASSERT_TRUE(bus_.ok()) << bus_.error();
        ASSERT_TRUE(bus_.startMock(QStringLiteral("logind"), kLogind)) << bus_.error();
    }

    // What the mock's EmitSignal sends, as logind itself would.
    void emitSleep(const QString& signature, const QVariantList& args)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kLogind, kLogindPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                        QStringLiteral("EmitSignal"));
        m.setArguments({QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), signature, args});
        const QDBusMessage reply = bus_.bus().call(m, QDBus::Block, kBusCallLimitMs);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // Runs the event loop until `count` events came or the limit passed.
    bool waitForEvents(std::size_t count)
    {
        const QDeadlineTimer deadline(kSignalLimitMs);
        while (events_.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return events_.size() >= count;
    }

    SleepEvents::Handler recorder()
    {
        return [this](SleepEvent e) { events_.push_back(e); };
    }

    PrivateSystemBus bus_;
    std::vector<SleepEvent> events_;
};

TEST_F(LogindSleep, PrepareForSleepIsSuspendThenResume)
{
    LogindSleepEvents source;
    ASSERT_TRUE(source.start(recorder())) << source.error();
    emitSleep(QStringLiteral("b"), {true});
    emitSleep(QStringLiteral("b"), {false});
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events_, (std::vector<SleepEvent>{SleepEvent::Suspending, SleepEvent::Resumed}));
}

// A signal of the wrong shape is no event; the next good one still comes, and after stop()
// nothing does.
TEST_F(LogindSleep, AMalformedSignalIsIgnoredAndStopEndsTheEvents)
{
    LogindSleepEvents source;
    ASSERT_TRUE(source.start(recorder())) << source.error();
    emitSleep(QStringLiteral("s"), {QStringLiteral("false")});
    emitSleep(QStringLiteral("bb"), {false, false});
    emitSleep(QStringLiteral("b"), {false});
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events_, (std::vector<SleepEvent>{SleepEvent::Resumed}));

    source.stop();
    // A second source hears the next signal: once it has, the stopped one would have too.
    std::vector<SleepEvent> witnessed;
    LogindSleepEvents witness;
    ASSERT_TRUE(witness.start([&](SleepEvent e) {
        witnessed.push_back(e);
        events_.push_back(e);
    })) << witness.error();
    emitSleep(QStringLiteral("b"), {true});
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(witnessed, (std::vector<SleepEvent>{SleepEvent::Suspending}));
    EXPECT_EQ(events_, (std::vector<SleepEvent>{SleepEvent::Resumed, SleepEvent::Suspending}));
}

TEST_F(LogindSleep, WithoutTheLoginManagerTheSourceSaysWhy)
{
    bus_.stopMock(QStringLiteral("logind"));
    LogindSleepEvents source;
    EXPECT_FALSE(source.start(recorder()));
    EXPECT_EQ(source.error(), "the login manager (org.freedesktop.login1) is not on the system bus");
}

TEST(LogindSleepNoBus, WithoutASystemBusTheSourceSaysWhy)
{
    const QByteArray previous = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kestrova-no-bus");
    LogindSleepEvents source;
    EXPECT_FALSE(source.start([](SleepEvent) {}));
    EXPECT_EQ(source.error().rfind("no system bus: ", 0), 0u) << source.error();
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", previous);
}

} // namespace
} // namespace kestrova::test
