#pragma once
// A private bus (dbus-daemon) that stands in for the system bus while the object lives:
// DBUS_SYSTEM_BUS_ADDRESS points at it, so that the adapters under test (and the programs a test
// starts meanwhile) use it. Services on it are python3-dbusmock templates. Every process it
// starts ends with it, or with the test program if that dies first.

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::test {

// Why a private bus with python3-dbusmock cannot run here; nothing when it can.
std::optional<std::string> privateBusMissing();

// Starting a service or calling it may take this long on a loaded machine.
inline constexpr int kBusStartLimitMs = 15000;
inline constexpr int kBusCallLimitMs = 10000;

class PrivateSystemBus {
public:
    PrivateSystemBus();
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus&) = delete;
    PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

    // Empty when the bus could not be started; error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const QString& address() const { return address_; }
    QDBusConnection& bus() { return bus_; }

    // Runs python3-dbusmock's template and waits until it owns `service`; false (error() says
    // why) when it did not come up in time. The template ends with the bus, or with stopMock().
    bool startMock(const QString& templateName, const QString& service);
    void stopMock(const QString& templateName);

private:
    std::string error_;
    QString busDir_;
    QString address_;
    QByteArray previousAddress_;
    bool hadPreviousAddress_ = false;
    QProcess daemon_;
    std::vector<std::pair<QString, std::unique_ptr<QProcess>>> mocks_;
    QDBusConnection bus_{QString()};
    QString busName_;
};

} // namespace kestrova::test
