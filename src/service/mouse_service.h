#pragma once
// The program's session-bus service: org.kestrova.Kestrova1 on /org/kestrova/Kestrova1/mouse0,
// under an ObjectManager on /org/kestrova/Kestrova1. It lives on the UI thread and never waits
// there: the name is asked for without waiting, jobs answer their callers when the worker has
// ended them, and every reply and signal is sent without waiting for the bus.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <QFileSystemWatcher>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "service/mouse_host.h"
#include "service/mouse_state.h"

namespace kestrova::service {

class MouseService final : public QDBusVirtualObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString& line)>;

    // host must outlive the service.
    MouseService(MouseHost& host, Log log);
    ~MouseService() override;
    MouseService(const MouseService&) = delete;
    MouseService& operator=(const MouseService&) = delete;

    // Exports the objects on bus and asks for the name; what the bus answers goes to the log.
    // A bus that is not connected leaves the program without the service, said once. A bus
    // that goes away later is said once too, and the program goes on without it.
    void start(QDBusConnection bus);
    // Where the session's bus listens: when the bus went away and one listens there again (the
    // session's bus was restarted), the service connects to it and takes its name again.
    void comeBackAt(std::string socketPath) { socketPath_ = std::move(socketPath); }
    // Withdraws the objects (InterfacesRemoved) and the name. Also done by the destructor.
    void stop();
    bool ownsName() const { return ownsName_; }

    // After every change the program shows (UI thread): the properties that differ are announced.
    void stateChanged();
    // Every apply's end, the window's own included (any thread).
    void applied(const ApplyResult& result);
    void batteryLow(int level);
    // The application rules changed, by whoever changed them (UI thread).
    void rulesChanged();
    // A settings check told the user something (UI thread): outcome "verified", "restored" or
    // "failed"; connection as in Connections ("4k" for either 4 kHz receiver); reason a delivery
    // word or "no-answer" for a failure, else "".
    void settingsChecked(const std::string& outcome, const std::string& connection, const std::string& reason);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private Q_SLOTS:
    void busLost();

private:
    // Withdraws the objects and forgets the bus (nothing is sent).
    void leaveBus();
    void watchForBus();
    void tryBusAgain();
    void dispatch(const QDBusMessage& message);
    void callMethod(const QDBusMessage& message);
    void properties(const QDBusMessage& message);
    void managedObjects(const QDBusMessage& message);
    void replyWithApply(const QDBusMessage& message, const JobOutcome& outcome);
    void readBack(const QDBusMessage& message);
    void send(const QDBusMessage& message);
    void fail(const QDBusMessage& message, const Failure& failure);
    QVariantMap propertyMap(const MouseState& state) const;

    MouseHost& host_;
    Log log_;
    std::optional<QDBusConnection> bus_;
    MouseState shown_;
    bool ownsName_ = false;
    bool registered_ = false;

    std::optional<std::string> socketPath_;
    // The connection the service made itself after a bus came back, closed when it goes.
    QString ownConnection_;
    std::unique_ptr<QFileSystemWatcher> socketWatch_;
    int connections_ = 0;
    int triesLeft_ = 0;
    bool connecting_ = false;
    // Connecting waits for the bus's handshake, which is never done on the UI thread.
    std::jthread connector_;
};

} // namespace kestrova::service
