#include "platform/control_socket.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/thread_name.h"

namespace kestrova {

namespace {

constexpr int kBacklog = 8;
// More clients than this wait in the backlog until one goes.
constexpr int kClientTimeoutSeconds = 5;
// How long a newcomer waits while the process has no descriptor free for it.
constexpr int kNoDescriptorPauseMs = 100;
constexpr std::string_view kTooLong = "error: line too long\n";

std::string systemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

std::optional<sockaddr_un> socketAddress(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.empty() || text.size() >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

bool connectTo(int fd, const sockaddr_un& address)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

void setTimeout(int fd, int option, int seconds)
{
    timeval limit{};
    limit.tv_sec = seconds;
    ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof(limit));
}

bool sendAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Someone still serves the socket at `address`.
bool socketAnswers(const sockaddr_un& address)
{
    const UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return probe && connectTo(probe.get(), address);
}

std::string oneLine(std::string reply)
{
    for (char& c : reply)
        if (c == '\n' || c == '\r')
            c = ' ';
    reply += '\n';
    return reply;
}

} // namespace

// ---- where the socket goes

std::optional<std::filesystem::path> controlSocketFolder(const std::optional<std::string>& xdgRuntimeDir,
                                                         const std::filesystem::path& tmp, std::string& error)
{
    const uid_t user = ::geteuid();
    if (xdgRuntimeDir && !xdgRuntimeDir->empty() && std::filesystem::path(*xdgRuntimeDir).is_absolute()) {
        struct stat info {};
        if (::stat(xdgRuntimeDir->c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user &&
            (info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
            return std::filesystem::path(*xdgRuntimeDir);
    }

    const std::filesystem::path folder = tmp / ("kestrova-" + std::to_string(user));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = systemError("cannot create " + folder.string());
        return std::nullopt;
    }
    // Opened without following a link, so that what is checked is what gets fixed.
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!dir || ::fstat(dir.get(), &info) != 0) {
        error = systemError(folder.string() + " is not a usable folder");
        return std::nullopt;
    }
    if (info.st_uid != user) {
        error = folder.string() + " belongs to another user";
        return std::nullopt;
    }
    if ((info.st_mode & 0777) != 0700 && ::fchmod(dir.get(), 0700) != 0) {
        error = systemError("cannot make " + folder.string() + " private");
        return std::nullopt;
    }
    return folder;
}

std::optional<std::filesystem::path> controlSocketFolder(std::string& error)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path base = tmp && std::filesystem::path(tmp).is_absolute() ? tmp : "/tmp";
    return controlSocketFolder(runtime ? std::optional<std::string>(runtime) : std::nullopt, base, error);
}

std::filesystem::path controlSocketPath(const std::filesystem::path& folder)
{
    return folder / ("kestrova-sim-" + std::to_string(::getpid()) + ".sock");
}

// ---- the server

ControlSocketServer::ControlSocketServer(std::filesystem::path path, Handler handler, ControlSocketLimits limits)
    : path_(std::move(path)), handler_(std::move(handler)), limits_(limits)
{
    if (listen())
        thread_ = std::thread([this] { serve(); });
}

ControlSocketServer::~ControlSocketServer()
{
    if (thread_.joinable()) {
        stopping_ = true;
        const char wake = 1;
        while (::write(wakeWrite_.get(), &wake, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    if (listening_) {
        listening_.reset();
        removeSocketFile();
    }
}

bool ControlSocketServer::listen()
{
    const auto address = socketAddress(path_);
    if (!address) {
        error_ = "control socket path is empty or too long: " + path_.string();
        return false;
    }
    struct stat existing {};
    if (::lstat(path_.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            error_ = path_.string() + " is there and is not a socket";
            return false;
        }
        if (socketAnswers(*address)) {
            error_ = path_.string() + " is in use by another program";
            return false;
        }
        // Left behind by a program that did not end cleanly.
        ::unlink(path_.c_str());
    }

    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        error_ = systemError("cannot create a socket");
        return false;
    }
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        error_ = systemError("cannot bind " + path_.string());
        return false;
    }
    // Nobody can connect before listen(), so the mode is right before the first client.
    struct stat bound {};
    if (::chmod(path_.c_str(), 0600) != 0 || ::lstat(path_.c_str(), &bound) != 0) {
        error_ = systemError("cannot make " + path_.string() + " private");
        ::unlink(path_.c_str());
        return false;
    }
    device_ = bound.st_dev;
    inode_ = bound.st_ino;

    int wake[2] = {-1, -1};
    if (::listen(fd.get(), kBacklog) != 0 || ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = systemError("cannot listen on " + path_.string());
        ::unlink(path_.c_str());
        return false;
    }
    wakeRead_.reset(wake[0]);
    wakeWrite_.reset(wake[1]);
    listening_ = std::move(fd);
    return true;
}

void ControlSocketServer::removeSocketFile()
{
    struct stat now {};
    if (::lstat(path_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_)
        ::unlink(path_.c_str());
}

void ControlSocketServer::serve()
{
    nameThisThread(limits_.threadName);
    using Clock = std::chrono::steady_clock;
    std::vector<Client> clients;
    std::vector<pollfd> polls;
    while (!stopping_) {
        // Wake for the first client that will have been idle too long.
        int timeoutMs = -1;
        if (!clients.empty()) {
            const auto oldest = std::min_element(clients.begin(), clients.end(), [](const Client& a, const Client& b) {
                                    return a.lastActive < b.lastActive;
                                })->lastActive;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(oldest + limits_.idle - Clock::now());
            timeoutMs = static_cast<int>(std::clamp<long long>(left.count(), 0, 60000));
        }
        polls.clear();
        polls.push_back(pollfd{wakeRead_.get(), POLLIN, 0});
        polls.push_back(pollfd{listening_.get(), POLLIN, 0});
        for (const Client& c : clients) {
            short events = 0;
            if (!c.closing && c.outgoing.size() < kControlReplyBacklog)
                events |= POLLIN;
            if (!c.outgoing.empty())
                events |= POLLOUT;
            polls.push_back(pollfd{c.fd.get(), events, 0});
        }
        if (::poll(polls.data(), polls.size(), timeoutMs) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (polls[0].revents != 0)
            return;

        const auto now = Clock::now();
        std::vector<Client> kept;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            Client& c = clients[i];
            const short events = polls[i + 2].revents;
            bool keep = true;
            if (events != 0)
                c.lastActive = now;
            if ((events & POLLOUT) != 0)
                keep = flush(c) && runLines(c); // taken replies make room for the lines that waited
            if (keep && (events & (POLLIN | POLLHUP | POLLERR)) != 0)
                keep = readFrom(c);
            if (keep && events == 0 && now - c.lastActive >= limits_.idle)
                keep = false;
            if (keep)
                kept.push_back(std::move(c));
        }
        clients = std::move(kept);

        if ((polls[1].revents & POLLIN) != 0) {
            const auto dropIdlest = [&clients] {
                clients.erase(std::min_element(clients.begin(), clients.end(), [](const Client& a, const Client& b) {
                    return a.lastActive < b.lastActive;
                }));
            };
            UniqueFd client(::accept4(listening_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (client) {
                // All places taken: the one idle longest makes room for the newcomer.
                if (clients.size() >= limits_.clients)
                    dropIdlest();
                clients.push_back(Client{std::move(client), {}, {}, false, now});
            } else if ((errno == EMFILE || errno == ENFILE) && !clients.empty()) {
                // No descriptor for the newcomer: one goes, and the next round takes it.
                dropIdlest();
            } else if (errno == EMFILE || errno == ENFILE) {
                // None of ours to give back: the newcomer waits a little rather than be polled for
                // in a busy loop.
                ::poll(polls.data(), 1, kNoDescriptorPauseMs);
            }
        }
    }
}

bool ControlSocketServer::readFrom(Client& client)
{
    char buffer[kControlLineLimit];
    const ssize_t n = ::recv(client.fd.get(), buffer, sizeof(buffer), MSG_DONTWAIT);
    if (n < 0)
        return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
    // Gone; a line it did not finish is not run.
    if (n == 0)
        return false;
    client.pending.append(buffer, static_cast<std::size_t>(n));
    return runLines(client);
}

bool ControlSocketServer::runLines(Client& client)
{
    std::size_t start = 0;
    for (std::size_t end; !client.closing && client.outgoing.size() < kControlReplyBacklog &&
                          (end = client.pending.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string_view line(client.pending.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kControlLineLimit) {
            client.outgoing += kTooLong;
            client.closing = true;
        } else {
            client.outgoing += oneLine(handler_(line));
        }
    }
    client.pending.erase(0, start);
    // A line that goes on past the limit is refused as soon as it is too long.
    if (!client.closing && client.pending.find('\n') == std::string::npos &&
        client.pending.size() > kControlLineLimit) {
        client.outgoing += kTooLong;
        client.closing = true;
    }
    return flush(client);
}

bool ControlSocketServer::flush(Client& client)
{
    while (!client.outgoing.empty()) {
        const ssize_t n =
            ::send(client.fd.get(), client.outgoing.data(), client.outgoing.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true; // the rest goes when the client has room
        if (n <= 0)
            return false;
        client.outgoing.erase(0, static_cast<std::size_t>(n));
    }
    return !client.closing;
}

// ---- the client

std::optional<std::string> sendControlCommand(const std::string& socketPath, std::string_view line)
{
    const auto address = socketAddress(socketPath);
    if (!address || line.find('\n') != std::string_view::npos)
        return std::nullopt;
    const UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return std::nullopt;
    setTimeout(fd.get(), SO_SNDTIMEO, kClientTimeoutSeconds);
    setTimeout(fd.get(), SO_RCVTIMEO, kClientTimeoutSeconds);
    if (!connectTo(fd.get(), *address) || !sendAll(fd.get(), std::string(line) + '\n'))
        return std::nullopt;

    std::string reply;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::recv(fd.get(), buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        reply.append(buffer, static_cast<std::size_t>(n));
        if (const std::size_t end = reply.find('\n'); end != std::string::npos) {
            reply.resize(end);
            return reply;
        }
    }
}

} // namespace kestrova
