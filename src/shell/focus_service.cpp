#include "shell/focus_service.h"

#include <QDBusConnectionInterface>

#include "profiles/app_rules.h"

namespace kestrova {

FocusService::FocusService(std::function<void(const FocusedWindow&)> reported) : reported_(std::move(reported)) {}

bool FocusService::registerOn(QDBusConnection bus, QString& error)
{
    if (!bus.isConnected()) {
        error = QStringLiteral("no session bus: %1").arg(bus.lastError().message());
        return false;
    }
    if (!bus.registerObject(QLatin1String(kFocusObjectPath), this, QDBusConnection::ExportScriptableSlots)) {
        error = QStringLiteral("cannot register %1 on the session bus").arg(QLatin1String(kFocusObjectPath));
        return false;
    }
    // The name may already be ours (the program's service); a second program of another user
    // session cannot share a bus, so a name held elsewhere is only noted.
    if (QDBusConnectionInterface* names = bus.interface()) {
        const auto reply = names->registerService(QLatin1String(kFocusServiceName), QDBusConnectionInterface::DontQueueService,
                                                  QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered)
            error = QStringLiteral("the bus name %1 is held by another program").arg(QLatin1String(kFocusServiceName));
    }
    bus_ = bus;
    return true;
}

void FocusService::unregister()
{
    if (bus_)
        bus_->unregisterObject(QLatin1String(kFocusObjectPath));
    bus_.reset();
}

void FocusService::FocusChanged(const QString& app_id, const QString& executable, const QString& title)
{
    ++calls_;
    const AppMatch asGiven{app_id.toStdString(), executable.toStdString(), ""};
    if (const std::string problem = matchProblem(asGiven); !problem.empty() && !(app_id.isEmpty() && executable.isEmpty())) {
        if (calledFromDBus())
            sendErrorReply(QLatin1String(kInvalidArgumentError), QString::fromStdString(problem));
        return;
    }
    // An empty id is the desktop itself in front.
    reported_(cleanedWindow({asGiven.appId, "", asGiven.executable, title.toStdString()}));
}

} // namespace kestrova
