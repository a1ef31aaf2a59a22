#pragma once
// One running program per user: a lock file says who runs, and a local socket beside it lets a
// later start ask the running one to come to the front. Both live in $XDG_RUNTIME_DIR (or a
// private folder of this user under /tmp) and only the user can reach them.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kestrova {

class ControlSocketServer;

// The lock's name, also the main window's class name; files use instanceFileStem().
inline constexpr char kInstanceName[] = "Kestrova gaming mouse";
inline constexpr int kSecondInstanceExitCode = 1;
// A later start sends its line at once; a client is dropped after this long without a word, and
// no more than this many are served at a time (the newest replaces the one idle longest), so that
// a flood of idle clients neither locks a new start out nor takes the descriptors the stores need.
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

private:
    void askRunningInstanceToShow();

    QString lockPath_;
    QString serverPath_;
    QLockFile lock_;
    // Serves later starts on its own thread; the request reaches the UI thread as showRequested.
    std::unique_ptr<ControlSocketServer> server_;
    QString error_;
};

} // namespace kestrova
