/*
 * Turns failed opens of device nodes into lines for the user. nodeAccessProblems() lists the nodes
 * of each product, tries them through the given opener and passes the error number to
 * hidrawOpenFailureText(), which adds install commands when permission is lacking. Those commands
 * need the path from udevRuleSource(), looked up at the first failure.
 */
#include "platform/hidapi/hidraw_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/program_folders.h"

namespace kestrova {

std::string hidrawOpenFailureText(const std::string& node, int error, const std::string& ruleFile)
{
    if (error == EACCES || error == EPERM)
        return "Cannot open " + node + ": permission denied. Install the kestrova package, or as root run: install -m 644 " +
               ruleFile + " /etc/udev/rules.d/ && udevadm control --reload-rules && udevadm trigger";
    return "Cannot open " + node + ": " + std::strerror(error);
}

std::string udevRuleSource()
{
    namespace fs = std::filesystem;
    // With an error_code the file checks report a missing path instead of throwing.
    std::error_code ec;
    const FolderInputs in = currentFolderInputs();
    const fs::path installed = installedUdevRule(in, kUdevRuleFile);
    if (fs::is_regular_file(installed, ec))
        return installed.string();
    // The build tree's res/ links to the source tree, which holds the rule in packaging/.
    const fs::path sources = fs::canonical(moduleFolder(in) / "res", ec).parent_path();
    // When canonical() failed, sources is empty and must not be used; the relative path below then
    // remains as the answer.
    if (!ec && fs::is_regular_file(sources / "packaging" / kUdevRuleFile, ec))
        return (sources / "packaging" / kUdevRuleFile).string();
    return std::string("packaging/") + kUdevRuleFile;
}

int tryOpenNode(const std::string& node)
{
    // Both directions are asked for at once, so a node with read permission alone counts as a
    // failure.
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

std::vector<std::string> nodeAccessProblems(HidApi& hid, std::uint16_t vendorId,
                                            std::span<const std::uint16_t> productIds, const NodeOpener& open)
{
    std::vector<std::string> problems;
    // hidapi lists a node once per collection; each node is tried once.
    std::set<std::string> tried;
    std::string rule;
    for (const std::uint16_t product : productIds)
        for (const HidDeviceInfo& device : hid.enumerate(vendorId, product))
            if (tried.insert(device.path).second)
                if (const int error = open(device.path); error != 0) {
                    // The lookup goes through the file system and never returns an empty string,
                    // so it runs at most once per call.
                    if (rule.empty())
                        rule = udevRuleSource();
                    problems.push_back(hidrawOpenFailureText(device.path, error, rule));
                }
    return problems;
}

} // namespace kestrova
