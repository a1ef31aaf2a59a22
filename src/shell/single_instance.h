#pragma once
// One running program per user: a lock file says who runs, and a local socket beside it lets a
// later start ask the running one to come to the front. Both live in $XDG_RUNTIME_DIR (or a
// private folder of this user under /tmp) and only the user can reach them.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QTimerEvent;

namespace kestrova {

// The lock's name, also the main window's class name; files use instanceFileStem().
inline constexpr char kInstanceName[] = "Kestrova gaming mouse";
inline constexpr int kSecondInstanceExitCode = 1;
// A later start sends its line at once; a client is dropped this long after it came, and
// no more than this many are served at a time (the newest replaces the oldest), so that a flood
// of idle clients neither locks a new start out nor takes the descriptors the stores need.
inline constexpr int kInstanceClientLifetimeMs = 2000;
inline constexpr std::size_t kMaxInstanceClients = 8;

// "Kestrova-gaming-mouse": the name as it appears in file names.
QString instanceFileStem();
// Where the lock and the socket go; nothing (and error says why) when no private folder can
// be had.
std::optional<QString> instanceFolder(QString* error = nullptr);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,         // this process is the running instance
        AlreadyRunning, // another one is; it was asked to show itself when it could be reached
        Unavailable,   // no lock could be taken (see error()); the caller goes on alone
    };

    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock (a lock left by a process that is gone is taken over) and listens for
    // later starts; or, when another process holds it, asks that one to show itself. Call once.
    Start start();

    const QString& error() const { return error_; }
    const QString& lockPath() const { return lockPath_; }
    const QString& serverPath() const { return serverPath_; }

signals:
    // A later start asked this instance to come to the front.
    void showRequested();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void askRunningInstanceToShow();
    bool listen();
    void acceptConnections();
    void drop(QLocalSocket* client);
    // The server closes itself when an accept fails (no descriptor was free); it listens again
    // once a client has gone.
    void listenAgainIfClosed();

    QString lockPath_;
    QString serverPath_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    struct Client {
        QLocalSocket* socket; // owned by server_
        int idleTimer;
    };
    std::deque<Client> clients_; // oldest first
    QString error_;
};

} // namespace kestrova
