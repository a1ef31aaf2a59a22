#include "platform/hidapi/hidraw_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrova {

std::string hidrawOpenFailureText(const std::string& node, int error)
{
    if (error == EACCES || error == EPERM) {
        return "Cannot open " + node +
               ": permission denied.\n"
               "The mouse's HID nodes are opened by the logged-in user through the udev rule " +
               kUdevRuleFile +
               ". To install it (once, as root):\n"
               "  sudo install -m 644 packaging/" +
               kUdevRuleFile +
               " /etc/udev/rules.d/\n"
               "  sudo udevadm control --reload-rules\n"
               "then unplug the receiver or cable and plug it in again.\n";
    }
    return "Cannot open " + node + ": " + std::strerror(error) + "\n";
}

std::optional<std::string> hidrawOpenProblem(const std::string& node)
{
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    return hidrawOpenFailureText(node, errno);
}

} // namespace kestrova
