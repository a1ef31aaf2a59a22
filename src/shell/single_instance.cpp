#include "shell/single_instance.h"

#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimerEvent>

#include <algorithm>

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
    // The clients go with the server; their going must not make it listen again.
    for (const Client& client : clients_)
        client.socket->disconnect(this);
    clients_.clear();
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
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (!listen()) {
        // Still the only instance; later starts just cannot bring this one forward.
        error_ = QStringLiteral("cannot listen at %1: %2").arg(serverPath_, server_->errorString());
        server_.reset();
    }
    return Start::First;
}

bool SingleInstance::listen()
{
    // We hold the lock, so a socket file left there belongs to an instance that is gone.
    QLocalServer::removeServer(serverPath_);
    return server_->listen(serverPath_);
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
        if (clients_.size() >= kMaxInstanceClients)
            drop(clients_.front().socket);
        clients_.push_back({client, startTimer(kInstanceClientLifetimeMs)});
        connect(client, &QLocalSocket::disconnected, this, [this, client] { drop(client); });
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            while (client->canReadLine()) {
                if (client->readLine(kMaxCommandBytes) == kShowCommand)
                    emit showRequested();
            }
            if (client->bytesAvailable() > kMaxCommandBytes)
                drop(client);
        });
    }
}

void SingleInstance::timerEvent(QTimerEvent* event)
{
    const auto found = std::find_if(clients_.begin(), clients_.end(),
                                    [event](const Client& c) { return c.idleTimer == event->timerId(); });
    if (found != clients_.end())
        drop(found->socket);
}

void SingleInstance::drop(QLocalSocket* client)
{
    const auto found =
        std::find_if(clients_.begin(), clients_.end(), [client](const Client& c) { return c.socket == client; });
    if (found == clients_.end())
        return;
    killTimer(found->idleTimer);
    clients_.erase(found);
    client->disconnect(this);
    client->abort();
    client->deleteLater();
    listenAgainIfClosed();
}

void SingleInstance::listenAgainIfClosed()
{
    if (server_ && !server_->isListening() && !listen())
        error_ = QStringLiteral("cannot listen at %1: %2").arg(serverPath_, server_->errorString());
}

} // namespace kestrova
