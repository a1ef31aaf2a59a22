#pragma once
// The program's session-bus service: org.kestrova.Kestrova1 on /org/kestrova/Kestrova1/mouse0,
// under an ObjectManager on /org/kestrova/Kestrova1. It lives on the UI thread and never waits
// there: the name is asked for without waiting, jobs answer their callers when the worker has
// ended them, and every reply and signal is sent without waiting for the bus.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <functional>
#include <optional>
#include <string>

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
    // A bus that is not connected leaves the program without the service, said once.
    void start(QDBusConnection bus);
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

private:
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
};

} // namespace kestrova::service
