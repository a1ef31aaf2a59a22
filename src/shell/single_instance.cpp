#include "shell/single_instance.h"

#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <string>

#include "platform/control_socket.h"

namespace kestrova {

namespace {

constexpr char kShowCommand[] = "show\n";
// A client sends one short line; anything longer is not one of ours.
constexpr qint64 kMaxCommandBytes = 64;
// The running instance accepts from its event loop; a new start waits this long at most
// before it gives up and exits anyway.
constexpr int kNotifyTimeoutMs = 1000;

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

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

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
    // We hold the lock, so a socket file left there belongs to an instance that is gone.
    QLocalServer::removeServer(serverPath_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverPath_)) {
        // Still the only instance; later starts just cannot bring this one forward.
        error_ = QStringLiteral("cannot listen at %1: %2").arg(serverPath_, server_->errorString());
        server_.reset();
        return Start::First;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return Start::First;
}

void SingleInstance::askRunningInstanceToShow()
{
    QLocalSocket socket;
    socket.connectToServer(serverPath_);
    // An instance that is still starting may not listen yet; this start exits all the same.
    if (!socket.waitForConnected(kNotifyTimeoutMs))
        return;
    socket.write(kShowCommand);
    socket.waitForBytesWritten(kNotifyTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kNotifyTimeoutMs);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            while (client->canReadLine()) {
                if (client->readLine(kMaxCommandBytes) == kShowCommand)
                    emit showRequested();
            }
            if (client->bytesAvailable() > kMaxCommandBytes)
                client->abort();
        });
    }
}

} // namespace kestrova
