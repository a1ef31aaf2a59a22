#pragma once
// Desktop notifications through the session's org.freedesktop.Notifications service. Calls are
// asynchronous, so a slow or missing service never holds up the window; a desktop without the
// service is not an error: the first failure is logged once and the program carries on.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kestrova {

class DesktopNotifier final : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString& line)>;
    using ConnectBus = std::function<QDBusConnection()>;
    // appId names the desktop entry the notifications belong to (for their icon and grouping).
    // connectBus is called on the first notification, not before: connecting to the session bus
    // is no part of showing the first window.
    DesktopNotifier(ConnectBus connectBus, QString appId, Log log = {});
    DesktopNotifier(QDBusConnection bus, QString appId, Log log = {});

    // Urgent ones stay until the user dismisses them.
    void show(const QString& summary, const QString& body, bool urgent);

    int sent() const { return sent_; }

signals:
    // A call came back with an error (the service is missing, for instance).
    void failed(const QString& error);

private:
    ConnectBus connectBus_;
    std::optional<QDBusConnection> bus_;
    QString appId_;
    Log log_;
    int sent_ = 0;
    bool failureLogged_ = false;
};

} // namespace kestrova
