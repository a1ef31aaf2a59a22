// The window's desktop notifications, sent to a notification service stand-in on a session
// bus of the test's own, as the virtual mouse's battery and connections change.

#include "notification_stand_in.h"
#include "shell_test_support.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

class NotificationsTest : public MainWindowFixture {
protected:
    NotificationsTest() : MainWindowFixture({Link::Receiver24}) {}

    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        if (serviceRunning()) {
            standIn.emplace(bus, bus.connect(QStringLiteral("observer")));
            ASSERT_TRUE(standIn->ready()) << "the notification stand-in did not start";
        }
        ownNotifier.emplace(bus.connect(QStringLiteral("program")), QStringLiteral("org.kestrova.Kestrova"),
                            [this](const QString& line) { logged.push_back(line); });
        notifier = &*ownNotifier;
        QObject::connect(notifier, &DesktopNotifier::failed, [this] { ++failures; });
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The receiver binds with the mouse's first battery report.
        backend->simulation()->clock().advance(2100ms);
        ASSERT_TRUE(QTest::qWaitFor([this] { return program->mouseStatus().level.has_value(); }, 5000));
        program->onTimer(TimerId::StartSettled);
    }

    virtual bool serviceRunning() const { return true; }

    // The stand-in's calls once `count` have come (bounded), in order.
    std::vector<NotifyCall> callsOnce(std::size_t count)
    {
        std::vector<NotifyCall> calls;
        static_cast<void>(QTest::qWaitFor([&] { return (calls = standIn->calls()).size() >= count; }, 5000));
        return calls;
    }
    // Gives the virtual mouse a battery level or the charger, and waits until the window has
    // followed it on its own thread (the tooltip is rebuilt where the notifications are sent).
    void send(const std::string& command, const QString& tooltipEnd)
    {
        ASSERT_EQ(sim(command), "ok");
        ASSERT_TRUE(QTest::qWaitFor([&] { return program->trayToolTip().endsWith(tooltipEnd); }, 5000))
            << command << ": " << program->trayToolTip().toStdString();
    }
    void battery(int level) { send("battery " + std::to_string(level), QStringLiteral("Battery: %1 %").arg(level)); }

    PrivateSessionBus bus;
    std::optional<NotificationStandIn> standIn;
    std::optional<DesktopNotifier> ownNotifier;
    std::vector<QString> logged;
    int failures = 0;
};

TEST_F(NotificationsTest, BatteryFallsAndChargingReachTheDesktopButNotWhatTheStartFound)
{
    battery(40);
    battery(15);
    battery(14);
    battery(16);
    battery(4);
    send("charging on", QStringLiteral(" - Charging"));
    battery(100);

    EXPECT_EQ(notifier->sent(), 3) << "nothing for the receiver the start found";
    const std::vector<NotifyCall> calls = callsOnce(3);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].summary, QStringLiteral("Mouse battery low"));
    EXPECT_EQ(calls[0].body, QStringLiteral("Battery: 15 %. Connect the USB cable to charge it."));
    EXPECT_EQ(calls[0].urgency, 1);
    EXPECT_EQ(calls[1].summary, QStringLiteral("Mouse battery almost empty"));
    EXPECT_EQ(calls[1].urgency, 2);
    EXPECT_EQ(calls[2].body, QStringLiteral("The mouse is fully charged."));
    for (const NotifyCall& call : calls) {
        EXPECT_EQ(call.appIcon, QStringLiteral("org.kestrova.Kestrova"));
        EXPECT_EQ(call.desktopEntry, QStringLiteral("org.kestrova.Kestrova"));
    }
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(program->trayToolTip(), QStringLiteral("Kestrova gaming mouse\n2.4 GHz receiver - Battery: 100 %"));
}

TEST_F(NotificationsTest, TheBatteryBarShowsALowAndANearlyEmptyBatteryAsSuch)
{
    const auto bar = [this] { return widget<QWidget>("ms_5_progress_power"); };
    ASSERT_NE(bar(), nullptr);
    const std::pair<int, const char*> levels[] = {{40, ""}, {15, "low"}, {6, "low"}, {5, "critical"}, {60, ""}};
    for (const auto& entry : levels) {
        // Named copies, not a structured binding: clang 15 cannot capture a binding in a lambda.
        const int level = entry.first;
        const char* const state = entry.second;
        battery(level);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar()->property("state").toString() == QLatin1String(state); }, 5000))
            << level << " %: " << bar()->property("state").toString().toStdString();
    }
}

class NotificationsOffTest : public NotificationsTest {
protected:
    void SetUp() override
    {
        std::ofstream(dir / "CONFIG.ini") << "[SETTING]\nlanId=2\nNotifications=0\n";
        NotificationsTest::SetUp();
    }
};

TEST_F(NotificationsOffTest, TheSettingKeepsTheDesktopQuiet)
{
    battery(15);
    battery(4);
    EXPECT_FALSE(program->settings().notifications);
    EXPECT_EQ(notifier->sent(), 0);
    EXPECT_TRUE(standIn->calls().empty());
    EXPECT_EQ(program->trayToolTip(), QStringLiteral("Kestrova gaming mouse\n2.4 GHz receiver - Battery: 4 %"))
        << "the tooltip follows the battery all the same";
}

class NoNotificationServiceTest : public NotificationsTest {
protected:
    bool serviceRunning() const override { return false; }
};

TEST_F(NoNotificationServiceTest, ADesktopWithoutTheServiceIsNotAnError)
{
    battery(15);
    battery(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures >= 2; }, 5000)) << failures;
    EXPECT_EQ(notifier->sent(), 2) << "both battery marks were still tried";
    ASSERT_EQ(logged.size(), 1u) << "logged once, not for every notification";
    EXPECT_TRUE(logged[0].contains(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"))) << logged[0].toStdString();
    EXPECT_TRUE(program->startupProblems().isEmpty());
    EXPECT_FALSE(widget<QWidget>("no_device_access")->isVisible());
}

// Whatever services the machine has installed, the test's bus starts none of them: a
// notification daemon that it started would answer in the stand-in's place.
TEST(PrivateSessionBusTest, StartsNoServiceOfTheMachine)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    QDBusConnection connection = bus.connect(QStringLiteral("activatable"));
    const QDBusReply<QStringList> names = connection.interface()->activatableServiceNames();
    ASSERT_TRUE(names.isValid()) << names.error().message().toStdString();
    EXPECT_EQ(names.value(), QStringList{QStringLiteral("org.freedesktop.DBus")});
}

} // namespace
} // namespace kestrova::test
