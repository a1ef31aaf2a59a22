#include "shell/single_instance.h"

#include <QDir>

#include <chrono>
#include <string>

#include "platform/control_socket.h"

namespace kestrova {

namespace {

constexpr std::string_view kShowCommand = "show";

} // namespace

QString instanceFileStem()
{
    QString stem = QString::fromLatin1(kInstanceName);
    stem.replace(QLatin1Char(' '), QLatin1Char('-'));
    return stem;
}

std::optional<QString> instanceFolder(QString* error)
{
    std::string reason;
    const std::optional<std::filesystem::path> folder = controlSocketFolder(reason);
    if (!folder) {
        if (error)
            *error = QString::fromStdString(reason);
        return std::nullopt;
    }
    return QString::fromStdString(folder->string());
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      lockPath_(QDir(folder).filePath(instanceFileStem() + QStringLiteral(".lock"))),
      serverPath_(QDir(folder).filePath(instanceFileStem() + QStringLiteral(".sock"))),
      lock_(lockPath_)
{
    // The lock is held for the whole run: it must never go stale by age, only when its owner
    // is gone.
    lock_.setStaleLockTime(0);
}

// The server's thread is joined before this object goes, so no request reaches it half gone.
SingleInstance::~SingleInstance() { server_.reset(); }

SingleInstance::Start SingleInstance::start()
{
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError) {
            askRunningInstanceToShow();
            return Start::AlreadyRunning;
        }
        error_ = QStringLiteral("cannot create the lock file %1").arg(lockPath_);
        return Start::Unavailable;
    }
    // We hold the lock, so a socket file left there belongs to an instance that is gone; the
    // server replaces it.
    server_ = std::make_unique<ControlSocketServer>(
        serverPath_.toStdString(),
        [this](std::string_view line) {
            if (line == kShowCommand)
                QMetaObject::invokeMethod(this, [this] { emit showRequested(); }, Qt::QueuedConnection);
            return std::string("ok");
        },
        ControlSocketLimits{std::chrono::milliseconds(kInstanceClientLifetimeMs), kMaxInstanceClients, "instance"});
    if (!server_->ok()) {
        // Still the only instance; later starts just cannot bring this one forward.
        error_ = QStringLiteral("cannot listen at %1: %2").arg(serverPath_, QString::fromStdString(server_->error()));
        server_.reset();
    }
    return Start::First;
}

// An instance that is still starting may not listen yet; this start exits all the same.
void SingleInstance::askRunningInstanceToShow() { sendControlCommand(serverPath_.toStdString(), kShowCommand); }

} // namespace kestrova
