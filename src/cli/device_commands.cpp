#include <iostream>
#include <ostream>

#include "cli/commands.h"
#include "cli/device_session.h"
#include "cli/english_texts.h"
#include "cli/profile_view.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "protocol/read_back_check.h"
#include "sim/simulated_devices.h"

namespace kestrova::cli {

namespace {

using namespace std::chrono_literals;

// Receivers bind with the mouse's first status packet, which a sleeping mouse may take a few
// seconds to send; Bluetooth takes its notifications two seconds after it is seen.
constexpr auto kConnectLimit = 8s;
constexpr auto kBleReplyLimit = 5s;

struct DeviceArgs {
    std::optional<std::vector<LinkKind>> simulate;
    std::vector<std::string> simCommands; // --sim=LINE, sent to the virtual mouse once it is connected
    std::vector<std::string> words;
    bool json = false;
    bool verify = false;
    std::string output;
    std::string error;
};

DeviceArgs parseDeviceArgs(const Args& args)
{
    DeviceArgs d;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--simulate" || a.rfind("--simulate=", 0) == 0) {
            const SimulateOption option = parseSimulateOption(a.size() > 11 ? a.substr(11) : "");
            if (!option.ok())
                d.error = option.error;
            d.simulate = option.connections;
        } else if (a.rfind("--sim=", 0) == 0) {
            d.simCommands.push_back(a.substr(6));
        } else if (a == "--json") {
            d.json = true;
        } else if (a == "--verify") {
            d.verify = true;
        } else if (a == "-o" && i + 1 < args.size()) {
            d.output = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            d.error = "unknown option '" + a + "'";
        } else {
            d.words.push_back(a);
        }
    }
    if (!d.simCommands.empty() && !d.simulate)
        d.error = "--sim needs --simulate";
    return d;
}

// Opens the session and waits for the mouse; prints why not and returns nothing on failure,
// with noAccess set when a node of the mouse is there but may not be opened.
std::unique_ptr<DeviceSession> connect(const DeviceArgs& d, std::ostream& err, bool& noAccess)
{
    auto session = std::make_unique<DeviceSession>(d.simulate);
    if (session->waitUntilReady(kConnectLimit)) {
        for (const std::string& line : d.simCommands) {
            const std::string answer = session->simulatorCommand(line).value_or("");
            if (answer.rfind("error", 0) == 0) {
                err << "kestrova-ctl: virtual mouse: " << answer << "\n";
                return nullptr;
            }
        }
        return session;
    }
    const std::vector<std::string> problems = session->accessProblems();
    noAccess = !problems.empty();
    if (!noAccess)
        err << "kestrova-ctl: no mouse found: plug in its cable or receiver and switch the mouse on\n";
    for (const std::string& problem : problems)
        err << "kestrova-ctl: " << problem << "\n";
    err << "kestrova-ctl: Bluetooth " << session->bluetoothState() << "\n";
    return nullptr;
}

std::string batteryText(const BatteryDisplay& b)
{
    switch (b.label) {
    case PowerLabel::Charging: return "charging";
    case PowerLabel::Level: return std::to_string(b.level) + "%";
    case PowerLabel::Empty: break;
    }
    return "unknown";
}

int listCommand(DeviceSession& s, std::ostream& out)
{
    for (const std::string& name : connectionNames(s.mode()))
        out << name << "\n";
    return kExitOk;
}

int statusCommand(DeviceSession& s, const DeviceArgs& d, std::ostream& out)
{
    // The battery is reported with the mouse's status packets; give one time to come.
    if (s.battery().label == PowerLabel::Empty)
        s.runFor(2500ms);
    const BatteryDisplay b = s.battery();
    OutputTree t;
    const auto names = connectionNames(s.mode());
    t.add("connection", names.empty() ? std::string("none") : names.front());
    OutputTree all = OutputTree::list();
    for (const auto& n : names)
        all.push(n);
    t.add("connections", std::move(all));
    t.add("battery", batteryText(b));
    t.add("charging", b.label == PowerLabel::Charging);
    t.add("bluetooth", s.bluetoothState());
    out << (d.json ? t.json() + "\n" : t.text());
    return kExitOk;
}

// Reads the mouse back into a record; prints what did not come back.
std::optional<ProfileConfig> readMouse(DeviceSession& s, ProfileConfig into, std::ostream& err)
{
    markReadBackFieldsUnread(into);
    auto read = s.readBack(into, kBleReplyLimit);
    if (!read) {
        err << "kestrova-ctl: the mouse did not answer the read-back\n";
        return std::nullopt;
    }
    const auto missing = unreadBlocks(*read);
    if (!missing.empty()) {
        err << "kestrova-ctl: the mouse did not answer for:";
        for (const auto& m : missing)
            err << " " << m;
        err << "\n";
        return std::nullopt;
    }
    return read;
}

int readCommand(DeviceSession& s, const DeviceArgs& d, std::ostream& out, std::ostream& err)
{
    const auto read = readMouse(s, defaultProfile(u"Read from the mouse"), err);
    if (!read)
        return kExitFailure;
    if (!d.output.empty()) {
        std::string error;
        if (!writeProfileFile(d.output, *read, &error)) {
            err << "kestrova-ctl: " << error << "\n";
            return kExitFailure;
        }
        out << "wrote " << d.output << "\n";
        return kExitOk;
    }
    const OutputTree tree = profileTree(*read);
    out << (d.json ? tree.json() + "\n" : tree.text());
    return kExitOk;
}

int applyCommand(DeviceSession& s, const ProfileConfig& record, const DeviceArgs& d, std::ostream& out,
                 std::ostream& err)
{
    s.apply(record);
    if (!d.verify) {
        out << "applied\n";
        return kExitOk;
    }
    const auto read = readMouse(s, record, err);
    if (!read)
        return kExitFailure;
    const auto differences = compareReadBack(record, *read, s.bluetooth());
    if (differences.empty()) {
        out << "verified\n";
        return kExitOk;
    }
    for (const auto& f : differences)
        out << f.field << ": applied " << f.applied << ", mouse has " << f.readBack << "\n";
    err << "kestrova-ctl: the mouse differs from the profile in " << differences.size() << " setting"
        << (differences.size() == 1 ? "" : "s") << "\n";
    return kExitFailure;
}

} // namespace

int deviceCommand(const std::string& command, const Args& args, std::ostream& out, std::ostream& err)
{
    const DeviceArgs d = parseDeviceArgs(args);
    if (!d.error.empty()) {
        err << "kestrova-ctl: " << d.error << "\n";
        return kExitUsage;
    }
    std::optional<ProfileConfig> record;
    if (command == "apply") {
        if (d.words.size() != 1) {
            err << "kestrova-ctl: usage: apply FILE.pro [--verify] [--simulate[=LIST]]\n";
            return kExitUsage;
        }
        std::string error;
        record = readProfileFile(d.words[0], &error);
        if (!record) {
            err << "kestrova-ctl: " << error << "\n";
            return kExitFailure;
        }
    } else if (!d.words.empty()) {
        err << "kestrova-ctl: usage: " << command << " [--simulate[=LIST]]\n";
        return kExitUsage;
    }
    bool noAccess = false;
    auto session = connect(d, err, noAccess);
    if (!session)
        return noAccess ? kExitNoAccess : kExitFailure;
    if (command == "list")
        return listCommand(*session, out);
    if (command == "status")
        return statusCommand(*session, d, out);
    if (command == "read")
        return readCommand(*session, d, out, err);
    return applyCommand(*session, *record, d, out, err);
}

} // namespace kestrova::cli
