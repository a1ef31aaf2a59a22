/*
 * Runs kestrova-ctl under a time bound and finds the virtual mouse's hidraw nodes through sysfs.
 * UhidRig works out how many nodes its connections should make, and NodeWatch compares that number
 * with what mouseNodes finds, sleeping on udev events between looks.
 */
#include "kernel_rig.h"

#include <poll.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrova::test {

namespace fs = std::filesystem;

namespace {

// Bounds the wait for the node count. The udevadm call in settle has its own 20 s, so one settle
// may take about twice this.
constexpr auto kNodeWait = std::chrono::seconds(20);

bool isMouseHidId(const std::string& uevent)
{
    // The fields are bus, vendor and product: 0003 is USB, 0005 is Bluetooth. The USB entry stops
    // after the vendor, so every product of that vendor matches, while the Bluetooth entry also
    // fixes the product.
    for (const char* id : {"HID_ID=0003:00001D57:", "HID_ID=0005:0000045E:00000403"})
        if (uevent.find(id) != std::string::npos)
            return true;
    return false;
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t nodesOf(Link kind, ReceiverLayout layout)
{
    switch (kind) {
    case Link::Cable:
        return cableNodes().size();
    case Link::Bluetooth:
        return bluetoothNodes().size();
    default:
        return receiverNodes(kind, 0, layout).size();
    }
}

} // namespace

ProgramResult runCtl(const std::vector<std::string>& args)
{
    std::vector<std::string> all{std::to_string(kCommandBoundSeconds), KESTROVA_CTL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/usr/bin/timeout", all);
}

ProgramResult runCtlAsNobody(const std::vector<std::string>& args)
{
    // setpriv comes first, so timeout and the tool both run as the other user.
    std::vector<std::string> all{"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/timeout",
                                 std::to_string(kCommandBoundSeconds), KESTROVA_CTL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/usr/bin/setpriv", all);
}

std::vector<std::string> mouseNodes()
{
    std::vector<std::string> nodes;
    // With the error code, a missing hidraw directory gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/sys/class/hidraw", ec))
        if (isMouseHidId(fileText(entry.path() / "device" / "uevent")))
            nodes.push_back("/dev/" + entry.path().filename().string());
    // Shorter names go first, so hidraw2 precedes hidraw10, which plain text order would reverse.
    std::sort(nodes.begin(), nodes.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return nodes;
}

namespace {
constexpr const char* kHidraw[] = {"hidraw"};
} // namespace

NodeWatch::NodeWatch() : monitor_(kHidraw) {}

bool NodeWatch::settle(std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + kNodeWait;
    for (;;) {
        // Pending events are drained before the count: a node that comes after the count then
        // leaves the descriptor readable, and poll wakes at once instead of sleeping through it.
        while (monitor_.receive()) {
        }
        if (mouseNodes().size() == count)
            return runProgram("/usr/bin/udevadm", {"settle", "--timeout=20"}).exitCode == 0;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{monitor_.fd(), POLLIN, 0};
        if (left.count() <= 0 || !monitor_.ok() || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            return false;
    }
}

std::size_t nodeCount(const std::vector<Link>& connections, ReceiverLayout layout)
{
    std::size_t count = 0;
    for (Link kind : connections)
        count += nodesOf(kind, layout);
    return count;
}

UhidRig::UhidRig(const std::vector<Link>& connections, ReceiverLayout layout)
    : expected_(nodeCount(connections, layout)), devices_(connections), uhid_(devices_.mouse(), layout)
{
}

// The wait is skipped when the uhid side failed, so error() reports that reason rather than
// missing nodes.
bool UhidRig::ready() { return uhid_.ok() && watch_.settle(expected_); }

std::string UhidRig::error() const
{
    if (!uhid_.ok())
        return uhid_.error();
    return "the mouse's nodes did not appear: " + std::to_string(mouseNodes().size()) + " of " +
           std::to_string(expected_);
}

} // namespace kestrova::test
