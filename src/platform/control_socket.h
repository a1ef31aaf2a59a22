#pragma once
// The control socket of --simulate: a Unix stream socket that only its user can reach, through
// which scripts and end-to-end tests drive the virtual mouse.
//
// Framing: a client sends one command per line ('\n'-terminated, a trailing '\r' is dropped) and
// gets exactly one '\n'-terminated reply line per command, in order. Replies are written without
// blocking; a client that stops taking them is served no further until it does. A reply never spans lines
// (line breaks inside it become spaces; `state` is one line of JSON). A line longer than
// kControlLineLimit bytes is answered with "error: line too long" and the client is dropped; a
// client that goes away in the middle of a line has that part thrown away. At most a few clients
// (kControlClientLimit unless told) are served at once: a client that has sent nothing and taken
// no reply for the idle limit is dropped, and when a new one comes while all places are taken (or
// no descriptor is free for it), the one idle longest makes room, so that idle connections never
// lock anyone out. The program's single-instance socket is served the same way.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/unique_fd.h"

namespace kestrova {

inline constexpr std::size_t kControlLineLimit = 4096;
inline constexpr std::size_t kControlClientLimit = 16;
inline constexpr std::chrono::milliseconds kControlIdleLimit{30000};
inline constexpr std::size_t kControlReplyBacklog = 64 * 1024;

// Where the control socket goes: $XDG_RUNTIME_DIR when it names a folder that only its owner
// can write to; else the folder "kestrova-<uid>" under `tmp`, created with mode 0700 (one that
// is there already must be a real folder of this user; it is made 0700 again). Nothing when no
// such folder can be had; `error` then says why.
std::optional<std::filesystem::path> controlSocketFolder(const std::optional<std::string>& xdgRuntimeDir,
                                                         const std::filesystem::path& tmp, std::string& error);
// From the environment, with $TMPDIR (when it names an absolute path) or /tmp as the fallback base.
std::optional<std::filesystem::path> controlSocketFolder(std::string& error);
// "kestrova-sim-<pid>.sock" in `folder`, so that two simulations do not meet.
std::filesystem::path controlSocketPath(const std::filesystem::path& folder);

// How a server keeps its clients.
struct ControlSocketLimits {
    // A client that has sent nothing and taken no reply this long is dropped.
    std::chrono::milliseconds idle = kControlIdleLimit;
    // Served at once at most.
    std::size_t clients = kControlClientLimit;
    // The serving thread's name, as top -H shows it.
    const char* threadName = "sim-control";
};

class ControlSocketServer {
public:
    using Handler = std::function<std::string(std::string_view line)>;

    // Listens at `path` (mode 0600) and serves clients on its own thread, calling `handler` there,
    // one line at a time, until the destructor returns; clients are served side by side, so an
    // idle one keeps nobody waiting. A stale socket file at `path` is replaced; a socket that someone still
    // serves, or any other kind of file, is left alone and refused. Check ok().
    ControlSocketServer(std::filesystem::path path, Handler handler, ControlSocketLimits limits = {});
    // Stops the thread, drops the clients and removes the socket file (when it is still ours).
    ~ControlSocketServer();
    ControlSocketServer(const ControlSocketServer&) = delete;
    ControlSocketServer& operator=(const ControlSocketServer&) = delete;

    bool ok() const { return static_cast<bool>(listening_); }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

private:
    // Replies wait in `outgoing` until the client takes them; while more than
    // kControlReplyBacklog bytes wait, its further lines are not read or run, so a client that
    // does not read holds up nobody but itself.
    struct Client {
        UniqueFd fd;
        std::string pending;  // what came after the last line that was run
        std::string outgoing; // replies not yet taken
        bool closing = false; // refused: dropped once its last reply is out
        std::chrono::steady_clock::time_point lastActive;
    };

    bool listen();
    void serve();
    // Each is false when the client is done with (gone, or refused and its reply sent).
    bool readFrom(Client& client);
    bool runLines(Client& client);
    static bool flush(Client& client);
    void removeSocketFile();

    std::filesystem::path path_;
    Handler handler_;
    ControlSocketLimits limits_;
    std::string error_;
    UniqueFd listening_;
    // A byte on it wakes the thread to stop.
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
    // The socket file as bound, so that shutdown removes only that one.
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Sends one command line and returns its reply without the line break; nothing when the socket
// cannot be reached, the line holds a line break, or no whole reply comes within a few seconds.
std::optional<std::string> sendControlCommand(const std::string& socketPath, std::string_view line);

} // namespace kestrova
