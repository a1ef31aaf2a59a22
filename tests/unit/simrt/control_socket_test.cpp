// The control socket: one reply line per command line, only its user can reach it, clients that
// misbehave (too long a line, gone in the middle of one, idle) harm nobody, and it cleans up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <thread>

#include <cerrno>
#include <fstream>
#include <mutex>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/control_socket.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// A client that speaks to the socket byte by byte, for what sendControlCommand does not do.
class RawClient {
public:
    explicit RawClient(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        connected_ = ::connect(fd_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        timeval limit{5, 0};
        ::setsockopt(fd_.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    }

    bool connected() const { return connected_; }
    void send(std::string_view bytes)
    {
        ASSERT_EQ(::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // Everything up to and including the next line break; what came before the end when the
    // server closes first.
    std::string receiveLine()
    {
        std::string line;
        char c = 0;
        while (::recv(fd_.get(), &c, 1, 0) == 1) {
            line += c;
            if (c == '\n')
                break;
        }
        return line;
    }
    // True when the server has closed its end (a reset when it left bytes of ours unread).
    bool closedByServer()
    {
        char c = 0;
        const ssize_t n = ::recv(fd_.get(), &c, 1, 0);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }
    void close() { fd_.reset(); }

private:
    UniqueFd fd_;
    bool connected_ = false;
};

class ControlSocket : public ::testing::Test {
protected:
    ControlSocketServer::Handler handler()
    {
        return [this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
            if (line == "state")
                return std::string("{\"battery\":\n  {\"level\":80}}");
            return "did " + std::string(line);
        };
    }
    std::vector<std::string> lines()
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    TempDir dir;
    const fs::path path = dir / "control.sock";

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST_F(ControlSocket, AnswersEachLineWithOneLine)
{
    ControlSocketServer server(path, handler());
    ASSERT_TRUE(server.ok()) << server.error();
    EXPECT_EQ(server.path(), path);

    // A reply that holds line breaks still comes as one line.
    EXPECT_EQ(sendControlCommand(path, "state"), "{\"battery\":   {\"level\":80}}");
    EXPECT_EQ(sendControlCommand(path, "press dpi"), "did press dpi");

    RawClient client(path);
    ASSERT_TRUE(client.connected());
    client.send("battery 5\r\nplug cable\ncharging");
    client.send(" on\n");
    EXPECT_EQ(client.receiveLine(), "did battery 5\n");
    EXPECT_EQ(client.receiveLine(), "did plug cable\n");
    EXPECT_EQ(client.receiveLine(), "did charging on\n");
    EXPECT_EQ(lines(), (std::vector<std::string>{"state", "press dpi", "battery 5", "plug cable", "charging on"}));
}

TEST_F(ControlSocket, OnlyItsUserCanReachIt)
{
    ControlSocketServer server(path, handler());
    ASSERT_TRUE(server.ok()) << server.error();
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST_F(ControlSocket, FolderIsPrivate)
{
    const fs::path fallback = dir / ("kestrova-" + std::to_string(::geteuid()));
    const fs::path runtime = dir / "runtime";
    fs::create_directory(runtime);
    const fs::path open = dir / "open";
    fs::create_directory(open);
    ::chmod(runtime.c_str(), 0700);
    ::chmod(open.c_str(), 0777);

    const struct {
        std::optional<std::string> xdg;
        fs::path wanted;
    } cases[] = {
        {runtime.string(), runtime},
        {std::nullopt, fallback},
        {"", fallback},
        {"relative/run", fallback},
        {(dir / "missing").string(), fallback},
        {open.string(), fallback}, // others could swap the socket in a folder they can write to
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        std::string error;
        EXPECT_EQ(controlSocketFolder(c.xdg, dir.path(), error), c.wanted) << error;
        EXPECT_EQ(modeOf(c.wanted) & 022u, 0u);
    }
    EXPECT_EQ(modeOf(fallback), 0700u);
    EXPECT_EQ(controlSocketPath(fallback).parent_path(), fallback);

    // A fallback folder left too open is made private again.
    ::chmod(fallback.c_str(), 0755);
    std::string error;
    EXPECT_EQ(controlSocketFolder(std::nullopt, dir.path(), error), fallback) << error;
    EXPECT_EQ(modeOf(fallback), 0700u);
}

TEST_F(ControlSocket, FallbackFolderThatIsNotARealFolderIsRefused)
{
    const fs::path fallback = dir / ("kestrova-" + std::to_string(::geteuid()));
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directory(elsewhere);
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "symbolic link" : "file");
        fs::remove(fallback);
        if (link)
            fs::create_directory_symlink(elsewhere, fallback);
        else
            std::ofstream(fallback) << "x";
        std::string error;
        EXPECT_EQ(controlSocketFolder(std::nullopt, dir.path(), error), std::nullopt);
        EXPECT_NE(error.find(fallback.string()), std::string::npos) << error;
    }
}

TEST_F(ControlSocket, RefusesLinesLongerThanTheLimit)
{
    ControlSocketServer server(path, handler());
    ASSERT_TRUE(server.ok()) << server.error();

    const std::string longest(kControlLineLimit, 'x');
    EXPECT_EQ(sendControlCommand(path, longest), "did " + longest);
    EXPECT_EQ(sendControlCommand(path, longest + "x"), "error: line too long");

    // One that never ends is cut off as soon as it is too long.
    RawClient endless(path);
    endless.send(std::string(3 * kControlLineLimit, 'y'));
    EXPECT_EQ(endless.receiveLine(), "error: line too long\n");
    EXPECT_TRUE(endless.closedByServer());

    EXPECT_EQ(lines(), std::vector<std::string>{longest});
    EXPECT_EQ(sendControlCommand(path, "state").has_value(), true);
}

TEST_F(ControlSocket, ClientsComeAndGoWithoutHarm)
{
    ControlSocketServer server(path, handler());
    ASSERT_TRUE(server.ok()) << server.error();

    // Gone in the middle of a line: that part is not run.
    RawClient quitter(path);
    quitter.send("unplug cab");
    quitter.close();

    // An idle client does not keep the others waiting.
    RawClient idle(path);
    ASSERT_TRUE(idle.connected());
    EXPECT_EQ(sendControlCommand(path, "first"), "did first");
    EXPECT_EQ(sendControlCommand(path, "second"), "did second");
    idle.send("third\n");
    EXPECT_EQ(idle.receiveLine(), "did third\n");

    EXPECT_EQ(lines(), (std::vector<std::string>{"first", "second", "third"}));
}

// Idle connections never lock anyone out: with every place taken by clients that say nothing,
// a newcomer is served (the one idle longest makes room), and a client idle for the limit is
// dropped.
TEST_F(ControlSocket, IdleClientsMakeRoomAndAreDroppedAfterTheLimit)
{
    {
        ControlSocketServer server(path, handler());
        ASSERT_TRUE(server.ok()) << server.error();
        std::vector<std::unique_ptr<RawClient>> idle;
        for (std::size_t i = 0; i < kControlClientLimit + 1; ++i) {
            idle.push_back(std::make_unique<RawClient>(path));
            ASSERT_TRUE(idle.back()->connected());
        }
        EXPECT_EQ(sendControlCommand(path, "press dpi"), "did press dpi");
        EXPECT_EQ(sendControlCommand(path, "state"), "{\"battery\":   {\"level\":80}}");
        // The first idle clients made room; the newest are still served.
        EXPECT_TRUE(idle.front()->closedByServer());
        idle.back()->send("third\n");
        EXPECT_EQ(idle.back()->receiveLine(), "did third\n");
    }
    {
        ControlSocketServer server(path, handler(), ControlSocketLimits{std::chrono::milliseconds(100)});
        ASSERT_TRUE(server.ok()) << server.error();
        RawClient idle(path);
        ASSERT_TRUE(idle.connected());
        // Waits at most the client's five-second read bound for the server to close.
        EXPECT_TRUE(idle.closedByServer());
        EXPECT_EQ(sendControlCommand(path, "press dpi"), "did press dpi");
    }
}

// A client that sends command after command and never reads its replies fills its socket and
// then waits; the others are answered at once all the while, and it gets every reply in order
// once it reads.
TEST_F(ControlSocket, AClientThatDoesNotReadHoldsUpNobodyElse)
{
    ControlSocketServer server(path, handler());
    ASSERT_TRUE(server.ok()) << server.error();
    RawClient hoarder(path);
    ASSERT_TRUE(hoarder.connected());
    std::string burst;
    constexpr int kCommands = 40000;
    for (int i = 0; i < kCommands; ++i)
        burst += "n" + std::to_string(i) + "\n";
    std::thread sender([&] { hoarder.send(burst); });

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sendControlCommand(path, "press dpi"), "did press dpi");

    for (int i = 0; i < kCommands; ++i) {
        const std::string expected = "did n" + std::to_string(i) + "\n";
        const std::string got = hoarder.receiveLine();
        if (got != expected) {
            ADD_FAILURE() << "reply " << i << ": " << got;
            break;
        }
    }
    sender.join();
}

TEST_F(ControlSocket, ShutdownRemovesTheSocketEvenWithAClientConnected)
{
    std::optional<RawClient> client;
    {
        ControlSocketServer server(path, handler());
        ASSERT_TRUE(server.ok()) << server.error();
        client.emplace(path);
        client->send("half a li");
        ASSERT_EQ(sendControlCommand(path, "ping"), "did ping");
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_TRUE(client->closedByServer());
    EXPECT_EQ(sendControlCommand(path, "ping"), std::nullopt);
    EXPECT_EQ(lines(), std::vector<std::string>{"ping"});
}

TEST_F(ControlSocket, TakesOverAStaleSocketButNoLiveOneAndNoOtherFile)
{
    {
        // Bound and closed without removing the file, as after a crash.
        const UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        ASSERT_EQ(::bind(stale.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    }
    ControlSocketServer server(path, handler());
    ASSERT_TRUE(server.ok()) << server.error();

    {
        ControlSocketServer second(path, handler());
        EXPECT_FALSE(second.ok());
        EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();
    }
    // The refused one left the live socket alone.
    EXPECT_EQ(sendControlCommand(path, "still here"), "did still here");

    const fs::path file = dir / "notes.txt";
    std::ofstream(file) << "keep me";
    {
        ControlSocketServer onFile(file, handler());
        EXPECT_FALSE(onFile.ok());
        EXPECT_NE(onFile.error().find("not a socket"), std::string::npos) << onFile.error();
    }
    std::string kept;
    std::getline(std::ifstream(file), kept);
    EXPECT_EQ(kept, "keep me");
}

// The highest descriptor open now (the listing's own left out).
int highestOpenDescriptor()
{
    int highest = -1;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds))
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != ::dirfd(fds))
                highest = std::max(highest, std::atoi(entry->d_name));
        ::closedir(fds);
    }
    return highest;
}

// With no descriptor left for a newcomer, the client idle longest makes room for it, and the
// newcomer is served (rather than the listening socket being polled in a busy loop). Run in a
// child whose descriptor limit leaves room for three clients and the newcomer's own socket.
TEST_F(ControlSocket, WithNoDescriptorFreeTheClientIdleLongestMakesRoom)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ControlSocketServer server(path, handler());
        if (!server.ok())
            ::_exit(10);
        // Every descriptor below the highest is taken, so that only the limit leaves room.
        std::vector<UniqueFd> gaps;
        const int highest = highestOpenDescriptor();
        for (int fd; (fd = ::dup(0)) >= 0 && fd < highest;)
            gaps.emplace_back(fd);
        constexpr int kClients = 3;
        // Each client takes two descriptors (its own and the server's); the newcomer takes its own.
        const rlim_t limit = static_cast<rlim_t>(highestOpenDescriptor() + 1 + 2 * kClients + 1);
        const rlimit descriptors{limit, limit};
        if (::setrlimit(RLIMIT_NOFILE, &descriptors) != 0)
            ::_exit(11);
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<RawClient>(path));
            clients.back()->send("hello\n");
            if (clients.back()->receiveLine() != "did hello\n")
                ::_exit(12);
        }
        if (sendControlCommand(path, "newcomer") != "did newcomer")
            ::_exit(13);
        ::_exit(clients.front()->closedByServer() ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no server, 11: no limit, 12: a client unserved, "
                                         "13: the newcomer unserved, 14: nobody made room";
}

TEST_F(ControlSocket, ClientGivesNothingWithoutAServerOrForTwoLines)
{
    EXPECT_EQ(sendControlCommand(path, "state"), std::nullopt);
    ControlSocketServer server(path, handler());
    ASSERT_TRUE(server.ok()) << server.error();
    EXPECT_EQ(sendControlCommand(path, "plug cable\nunplug cable"), std::nullopt);
    EXPECT_EQ(sendControlCommand(std::string(200, 'p'), "state"), std::nullopt);
    EXPECT_TRUE(lines().empty());
}

} // namespace
} // namespace kestrova::test
