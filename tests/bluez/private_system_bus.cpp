/*
 * Runs a throwaway dbus-daemon in a temporary folder and starts python3-dbusmock processes on it.
 * The constructor makes the folder, starts the daemon, reads its address and publishes it in
 * DBUS_SYSTEM_BUS_ADDRESS, which the mocks started later inherit. Failures go into error_, and
 * once it is set startMock() refuses to run. The destructor takes things down in reverse:
 * connection, mocks, daemon, variable, folder.
 */
#include "private_system_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>

#include <stdlib.h>
#include <sys/prctl.h>

#include <csignal>
#include <filesystem>

#include "support/private_bus_config.h"

namespace kestrova::test {

namespace {

// The child ends when the test program does, even if it dies without cleaning up.
void endWithParent(QProcess& process)
{
    // Runs in the child between fork and exec, so it has to be installed before start(). Linux
    // ties the signal to the thread that forked: the child is also killed if that thread ends
    // first.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(kBusCallLimitMs);
}

} // namespace

std::optional<std::string> privateBusMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return "dbus-daemon is not installed (Debian package dbus)";
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    if (!probe.waitForFinished(kBusStartLimitMs) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return "python3-dbusmock is not installed for /usr/bin/python3 (Debian package python3-dbusmock)";
    return std::nullopt;
}

PrivateSystemBus::PrivateSystemBus()
{
    busDir_ = QString::fromStdString((std::filesystem::temp_directory_path() / "kestrova-bus-XXXXXX").string());
    // mkdtemp replaces the X's in place, so it needs a writable copy, from which the real name is
    // read back.
    QByteArray dir = busDir_.toLocal8Bit();
    if (!::mkdtemp(dir.data())) {
        error_ = "no folder for the private bus";
        return;
    }
    busDir_ = QString::fromLocal8Bit(dir);

    endWithParent(daemon_);
    QStringList arguments;
    for (const std::string& argument : privateBusArguments(busDir_.toStdString()))
        arguments.push_back(QString::fromStdString(argument));
    daemon_.start(QStringLiteral("dbus-daemon"), arguments);
    // The daemon prints its address once it listens.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(kBusStartLimitMs)) {
    }
    // Empty when the daemon exited or stayed silent past the limit, so an empty address means a
    // failed start.
    address_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) {
        error_ = "dbus-daemon did not start: " + daemon_.readAllStandardError().toStdString();
        return;
    }
    // qgetenv gives the same empty result for an unset and an empty variable; the flag keeps them
    // apart for the destructor.
    hadPreviousAddress_ = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
    previousAddress_ = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toLocal8Bit());
    // Qt shares connections by name; the object's own address in hex keeps two live buses apart.
    busName_ = QStringLiteral("kestrova-private-bus-%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    bus_ = QDBusConnection::connectToBus(address_, busName_);
    if (!bus_.isConnected())
        error_ = "cannot reach the private bus: " + bus_.lastError().message().toStdString();
}

PrivateSystemBus::~PrivateSystemBus()
{
    // Qt closes a connection only when its last handle is gone, so the member lets go first.
    bus_ = QDBusConnection(QString());
    if (!busName_.isEmpty())
        QDBusConnection::disconnectFromBus(busName_);
    for (auto& [name, mock] : mocks_)
        end(*mock);
    end(daemon_);
    if (hadPreviousAddress_)
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", previousAddress_);
    else
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    std::error_code ec;
    if (!busDir_.isEmpty())
        std::filesystem::remove_all(busDir_.toStdString(), ec);
}

bool PrivateSystemBus::startMock(const QString& templateName, const QString& service)
{
    if (!ok())
        return false;
    auto mock = std::make_unique<QProcess>();
    QDBusServiceWatcher watcher(service, bus_, QDBusServiceWatcher::WatchForRegistration);
    QEventLoop wait;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &wait, &QEventLoop::quit);
    QObject::connect(mock.get(), &QProcess::finished, &wait, &QEventLoop::quit);
    // With wait as its context, the timer is dropped if the loop goes away earlier.
    QTimer::singleShot(kBusStartLimitMs, &wait, &QEventLoop::quit);
    endWithParent(*mock);
    mock->start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                                     QStringLiteral("--system"), QStringLiteral("--template"),
                                                     templateName});
    // The watcher is already in place, so a name registered between this check and exec() still
    // ends the wait.
    if (!bus_.interface()->isServiceRegistered(service))
        wait.exec();
    // A registration, an exit or the timeout may have ended the wait, so the bus is asked again.
    const bool up = bus_.interface()->isServiceRegistered(service);
    if (!up)
        error_ = "the " + templateName.toStdString() + " mock did not start: " + mock->readAllStandardError().toStdString();
    // Kept even after a failure, so that the destructor ends a process that is still running.
    mocks_.emplace_back(templateName, std::move(mock));
    return up;
}

void PrivateSystemBus::stopMock(const QString& templateName)
{
    // Ended entries stay in the list; end() passes over them later.
    for (auto& [name, mock] : mocks_)
        if (name == templateName)
            end(*mock);
}

} // namespace kestrova::test
