/*
 * Checks that one program instance per folder holds a lock file and listens on a local socket,
 * while later starts find the lock taken, ask the first to show itself and report that it is
 * already running. Every test works in a temporary folder, so a running program does not disturb
 * it. The instances mostly share one process and thread: a request is seen only when the event
 * loop turns, which is why the tests wait on a signal spy or process events after a start. The
 * crash test alone needs a second process, because a lock is stale only once its owner is dead.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>

#include <cstring>
#include <memory>
#include <vector>

#include "shell/single_instance.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

// Upper limit for one wait in milliseconds. A wait ends as soon as its signal comes, so only a
// failing test takes this long.
constexpr int kWaitMs = 5000;

QString folderOf(const test::TempDir& dir) { return QString::fromStdString(dir.path().string()); }

// Uses lstat, so a symbolic link is reported as a link and not as its target. The result holds the
// file type as well as the permission bits. If the call fails, the failure is recorded and 0
// returned.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.toLocal8Bit().constData(), &info), 0) << path.toStdString();
    return info.st_mode;
}

TEST(SingleInstance, NamesItsFilesAfterTheProgramInAPrivateFolder)
{
    EXPECT_EQ(instanceFileStem(), QStringLiteral("Kestrova-gaming-mouse"));
    test::TempDir dir;
    const SingleInstance instance(folderOf(dir));
    EXPECT_EQ(instance.lockPath(), folderOf(dir) + QStringLiteral("/Kestrova-gaming-mouse.lock"));
    EXPECT_EQ(instance.serverPath(), folderOf(dir) + QStringLiteral("/Kestrova-gaming-mouse.sock"));

    QString error;
    const std::optional<QString> folder = instanceFolder(&error);
    ASSERT_TRUE(folder) << error.toStdString();
    // 077 keeps the bits for group and others: mode 0700 leaves 0, while 0750 would leave 050 and
    // fail.
    EXPECT_EQ(modeOf(*folder) & 077, 0u) << "nobody else may reach the lock or the socket";
}

TEST(SingleInstance, ASecondStartAsksTheFirstToShowItself)
{
    test::TempDir dir;
    SingleInstance first(folderOf(dir));
    // Connected before any client exists, so that no request can go uncounted.
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    ASSERT_EQ(first.start(), SingleInstance::Start::First) << first.error().toStdString();
    EXPECT_TRUE(S_ISSOCK(modeOf(first.serverPath())));
    EXPECT_EQ(modeOf(first.serverPath()) & 077, 0u) << "the socket is the user's only";

    // A client that says something else is not a request to show.
    QLocalSocket stranger;
    stranger.connectToServer(first.serverPath());
    ASSERT_TRUE(stranger.waitForConnected(kWaitMs));
    stranger.write("hello\n");
    stranger.flush();

    SingleInstance second(folderOf(dir));
    EXPECT_EQ(second.start(), SingleInstance::Start::AlreadyRunning);
    ASSERT_TRUE(shown.wait(kWaitMs));
    // Gives a wrong request caused by the stranger's "hello" a last chance to arrive, so that a
    // count of 1 means only the second start was heard.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);

    SingleInstance third(folderOf(dir));
    EXPECT_EQ(third.start(), SingleInstance::Start::AlreadyRunning);
    ASSERT_TRUE(shown.wait(kWaitMs));
    EXPECT_EQ(shown.count(), 2);
}

TEST(SingleInstance, TheLockIsFreeAgainWhenTheFirstEnds)
{
    test::TempDir dir;
    {
        // The end of this scope is the first instance's normal end: its destructor has to give up
        // the lock before the next start below.
        SingleInstance first(folderOf(dir));
        ASSERT_EQ(first.start(), SingleInstance::Start::First);
    }
    SingleInstance next(folderOf(dir));
    EXPECT_EQ(next.start(), SingleInstance::Start::First);
    QSignalSpy shown(&next, &SingleInstance::showRequested);
    SingleInstance later(folderOf(dir));
    EXPECT_EQ(later.start(), SingleInstance::Start::AlreadyRunning);
    EXPECT_TRUE(shown.wait(kWaitMs)) << "the new first instance listens at the same place";
}

TEST(SingleInstance, TheLockAndSocketOfACrashedInstanceAreTakenOver)
{
    test::TempDir dir;
    // Never started: it only supplies the two paths and takes no lock itself.
    const SingleInstance names(folderOf(dir));
    const QString lockPath = names.lockPath();
    const QByteArray socketPath = names.serverPath().toLocal8Bit();

    // A child takes the lock, binds the socket and dies without cleaning up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so the QLockFile destructor does not run and the lock file
    // stays, as after a crash. It also keeps the child from running the rest of the tests. Its
    // exit code says whether both lock and socket were in place.
    if (child == 0) {
        QLockFile lock(lockPath);
        const bool locked = lock.tryLock(0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure starts zeroed and the last byte is never written, so the path stays
        // terminated.
        std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                           ::listen(fd, 1) == 0;
        ::_exit(locked && bound ? 0 : 1);
    }
    int status = 0;
    // Waiting also reaps the child. Until then its process id still exists, and the lock would
    // look as if its owner were alive.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(lockPath));
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(socketPath)));

    SingleInstance first(folderOf(dir));
    ASSERT_EQ(first.start(), SingleInstance::Start::First) << first.error().toStdString();
    EXPECT_TRUE(first.error().isEmpty()) << first.error().toStdString();
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance second(folderOf(dir));
    EXPECT_EQ(second.start(), SingleInstance::Start::AlreadyRunning);
    EXPECT_TRUE(shown.wait(kWaitMs));
}

TEST(SingleInstance, ASecondStartExitsEvenWhenTheFirstDoesNotListenYet)
{
    test::TempDir dir;
    // Held by a first instance that has not reached its listening step.
    QLockFile held(SingleInstance(folderOf(dir)).lockPath());
    // The holder is this living process, so the lock is not stale, yet nobody listens on the
    // socket. The second start must give way even though its request reaches no one.
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance second(folderOf(dir));
    EXPECT_EQ(second.start(), SingleInstance::Start::AlreadyRunning);
}

// Clients that connect and say nothing are never kept long nor many: a flood of them neither
// locks a later start out nor holds more than a few of the program's descriptors.
TEST(SingleInstance, IdleClientsAreFewAndDroppedAndAFloodLocksNoStartOut)
{
    test::TempDir dir;
    SingleInstance first(folderOf(dir));
    ASSERT_EQ(first.start(), SingleInstance::Start::First) << first.error().toStdString();
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    // Far more clients than the server keeps. Events are processed after each one so that the
    // server, in this same thread, can accept it before the next connects.
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(first.serverPath());
        ASSERT_TRUE(idle.back()->waitForConnected(kWaitMs)) << i;
        QCoreApplication::processEvents();
    }
    SingleInstance second(folderOf(dir));
    EXPECT_EQ(second.start(), SingleInstance::Start::AlreadyRunning);
    ASSERT_TRUE(shown.wait(kWaitMs)) << "the newest client is heard";

    // The server closed the older ones at once; their sockets have seen it by now.
    QCoreApplication::processEvents();
    std::size_t open = 0;
    for (const auto& socket : idle)
        open += socket->state() == QLocalSocket::ConnectedState ? 1 : 0;
    EXPECT_LE(open, kMaxInstanceClients);
    // The newest goes once its time is up.
    QSignalSpy gone(idle.back().get(), &QLocalSocket::disconnected);
    EXPECT_TRUE(gone.wait(kInstanceClientLifetimeMs + kWaitMs));
    EXPECT_TRUE(QFile::exists(first.serverPath())) << "the server stays";
}

// A folder that does not exist gives a third answer, neither first nor already running, together
// with a reason the caller can show.
TEST(SingleInstance, NoUsableFolderMeansNoLock)
{
    test::TempDir dir;
    SingleInstance instance(folderOf(dir) + QStringLiteral("/missing"));
    EXPECT_EQ(instance.start(), SingleInstance::Start::Unavailable);
    EXPECT_FALSE(instance.error().isEmpty());
}

} // namespace
} // namespace kestrova
