#include <iostream>
#include <memory>
#include <ostream>

#include "cli/commands.h"
#include "cli/delivery_texts.h"
#include "cli/device_session.h"
#include "cli/mouse_session.h"
#include "cli/english_texts.h"
#include "cli/profile_view.h"
#include "cli/store_writing.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "profiles/profile_ranges.h"
#include "protocol/read_back_check.h"
#include "sim/simulated_devices.h"
#include "platform/platform_store_files.h"

namespace kestrova::cli {

namespace {

using namespace std::chrono_literals;

// Receivers bind with the mouse's first status packet, which a sleeping mouse may take a few
// seconds to send; Bluetooth takes its notifications two seconds after it is seen.
constexpr auto kConnectLimit = 8s;
constexpr auto kBleReplyLimit = 5s;
// The program answers an apply when the mouse has taken it; its retries are bounded well below.
constexpr auto kServiceCallLimit = 120s;

struct DeviceArgs {
    std::optional<std::vector<Link>> simulate;
    std::vector<std::string> simCommands; // --sim=LINE, sent to the virtual mouse once it is connected
    std::vector<std::string> words;
    bool json = false;
    bool verify = false;
    bool direct = false; // open the mouse even while the program runs
    std::optional<std::string> output; // -o FILE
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
        } else if (a == "--direct") {
            d.direct = true;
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

void sayNoMouse(std::ostream& err) { err << "kestrova-ctl: no mouse found: plug in its cable or receiver and switch the mouse on\n"; }

// Opens the session and waits for the mouse; prints why not and returns nothing on failure.
// While the program runs (its service has an owner) the program does the work, unless --direct
// or --simulate asks for the tool's own session.
std::unique_ptr<MouseSession> connect(const DeviceArgs& d, std::ostream& err, int& failure)
{
    if (!d.simulate && !d.direct) {
        if (auto client = service::ServiceClient::ifRunning(kServiceCallLimit)) {
            const bool connected = client->waitForConnection(kConnectLimit);
            auto session = programSession(std::move(*client));
            if (connected)
                return session;
            sayNoMouse(err);
            err << "kestrova-ctl: Bluetooth " << session->bluetoothState() << "\n";
            return nullptr;
        }
    }
    auto session = std::make_unique<DeviceSession>(d.simulate);
    if (session->waitUntilReady(kConnectLimit)) {
        for (const std::string& line : d.simCommands) {
            const std::string answer = session->simulatorCommand(line).value_or("");
            if (answer.rfind("error", 0) == 0) {
                err << "kestrova-ctl: virtual mouse: " << answer << "\n";
                failure = kExitUsage;
                return nullptr;
            }
        }
        return directSession(std::move(session));
    }
    // A node of the mouse that is there but refuses opening is said instead of "no mouse".
    const std::vector<std::string> problems = session->accessProblems();
    if (!problems.empty())
        failure = kExitNoAccess;
    else
        sayNoMouse(err);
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

// The level as a number; null while the mouse charges or has not said.
OutputTree batteryJson(const BatteryDisplay& b)
{
    if (b.label == PowerLabel::Level)
        return OutputTree(static_cast<int>(b.level));
    return OutputTree(nullptr);
}

const char* groupName(SettingsGroup g)
{
    switch (g) {
    case SettingsGroup::Prologue: return "start of apply";
    case SettingsGroup::Dpi: return "dpi";
    case SettingsGroup::Lighting: return "lighting";
    case SettingsGroup::Polling: return "polling rate";
    case SettingsGroup::Buttons: return "buttons";
    case SettingsGroup::Macro: return "macro";
    }
    return "?";
}

const char* readGroupName(ReadGroup g)
{
    switch (g) {
    case ReadGroup::Polling: return "polling";
    case ReadGroup::Dpi: return "dpi";
    case ReadGroup::Lighting: return "lighting";
    }
    return "?";
}

std::string groupText(const GroupDelivery& g)
{
    std::string name = groupName(g.group);
    if (g.group == SettingsGroup::Macro)
        name += " of button " + std::to_string(g.button + 1);
    return name;
}

int listCommand(MouseSession& s, std::ostream& out)
{
    for (const std::string& name : s.connections())
        out << name << "\n";
    return kExitOk;
}

int statusCommand(MouseSession& s, const DeviceArgs& d, std::ostream& out)
{
    const auto names = s.connections();
    const BatteryDisplay b = s.battery();
    OutputTree t;
    t.add("connection", names.empty() ? std::string("none") : names.front());
    OutputTree all = OutputTree::list();
    for (const auto& n : names)
        all.push(n);
    t.add("connections", std::move(all));
    t.add("battery", d.json ? batteryJson(b) : OutputTree(batteryText(b)));
    t.add("charging", b.label == PowerLabel::Charging);
    t.add("bluetooth", s.bluetoothState());
    t.add("via", std::string(s.path()));
    out << (d.json ? t.json() + "\n" : t.text());
    return kExitOk;
}

// Reads the mouse back into a record; prints what did not come back and returns its exit code.
int readMouse(MouseSession& s, ProfileConfig into, std::optional<ProfileConfig>& read, std::ostream& err)
{
    const auto back = s.readBack(into, kBleReplyLimit);
    if (!back) {
        err << "kestrova-ctl: the mouse did not finish the read-back in time\n";
        return kExitTimedOut;
    }
    const ReadBackResult& r = back->result;
    if (!r.unanswered.empty()) {
        err << "kestrova-ctl: the mouse did not answer for:";
        for (ReadGroup g : r.unanswered)
            err << " " << readGroupName(g);
        if (r.reason) {
            const FailureKind kind = failureKind(*r.reason);
            err << " (" << kind.reason << ")\n";
            return kind.exitCode;
        }
        err << "\n";
        return kExitNoAnswer;
    }
    read = back->record;
    return kExitOk;
}

int readCommand(MouseSession& s, const DeviceArgs& d, std::ostream& out, std::ostream& err)
{
    std::optional<ProfileConfig> read;
    if (const int code = readMouse(s, defaultProfile(u"Read from the mouse"), read, err); code != kExitOk)
        return code;
    if (d.output) {
        std::string error;
        if (!writeProfileFile(PlatformStoreFiles{}, *d.output, *read, &error)) {
            err << "kestrova-ctl: " << error << "\n";
            return kExitFailure;
        }
        out << "wrote " << *d.output << "\n";
        return kExitOk;
    }
    const OutputTree tree = profileTree(*read);
    out << (d.json ? tree.json() + "\n" : tree.text());
    return kExitOk;
}

int applyCommand(MouseSession& s, const ProfileConfig& record, const std::string& file, const DeviceArgs& d, std::ostream& out,
                 std::ostream& err)
{
    // Bluetooth cannot set the polling rate; whether the mouse holds the profile's already is
    // read first. Without an answer it stays unknown, and the apply says it could not set it.
    if (s.writesOverBluetooth())
        s.readBack(record, kBleReplyLimit);
    const std::optional<ApplyResult> applied = s.apply(record, file);
    if (!applied) {
        err << "kestrova-ctl: the mouse did not finish the apply in time\n";
        return kExitTimedOut;
    }
    if (!applied->reachedMouse()) {
        const Delivery failure = *applied->failure();
        const FailureKind kind = failureKind(failure);
        if (failure == Delivery::NotCarried) {
            for (const GroupDelivery& g : applied->notSent)
                err << "kestrova-ctl: not applied: " << groupText(g) << " " << kind.reason << "\n";
        } else {
            err << "kestrova-ctl: not applied: " << kind.reason << "\n";
        }
        for (const GroupDelivery& g : applied->sent)
            out << "sent: " << groupText(g) << "\n";
        for (const GroupDelivery& g : applied->notSent)
            out << "not sent: " << groupText(g) << " (" << (g.attempted ? failureKind(g.delivery).reason : "not tried")
                << ")\n";
        return kind.exitCode;
    }
    if (!d.verify) {
        out << "applied\n";
        return kExitOk;
    }
    std::optional<ProfileConfig> read;
    if (const int code = readMouse(s, record, read, err); code != kExitOk)
        return code;
    const auto differences = compareReadBack(record, *read, s.bluetooth());
    if (differences.empty()) {
        out << "verified\n";
        return kExitOk;
    }
    for (const auto& f : differences)
        out << f.field << ": applied " << f.applied << ", mouse has " << f.readBack << "\n";
    err << "kestrova-ctl: the mouse differs from the profile in " << differences.size() << " setting"
        << (differences.size() == 1 ? "" : "s") << "\n";
    return kExitDiffers;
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
        record = readProfileFile(PlatformStoreFiles{}, d.words[0], &error);
        if (!record) {
            err << "kestrova-ctl: " << error << "\n";
            return kExitFailure;
        }
        // The same rules as the window's edits and imports; a profile that breaks them is not
        // sent at all rather than sent as the file has it.
        auto checked = std::make_unique<ProfileConfig>(*record);
        const std::vector<ProfileCorrection> broken = correctProfile(*checked);
        if (!broken.empty()) {
            err << "kestrova-ctl: refused: " << d.words[0] << " breaks the rules every profile keeps:\n";
            for (const ProfileCorrection& c : broken)
                err << "kestrova-ctl:   " << c.field << ": " << c.held << " (must be " << c.rule << ")\n";
            return kExitBreaksRules;
        }
    } else if (!d.words.empty()) {
        err << "kestrova-ctl: usage: " << command << " [--simulate[=LIST]]\n";
        return kExitUsage;
    }
    // Said before the mouse is asked anything.
    if (d.output) {
        if (const std::optional<std::string> problem = outputFileProblem(*d.output)) {
            err << "kestrova-ctl: " << *problem << "\n";
            return kExitFailure;
        }
    }
    int connectFailure = kExitNoMouse;
    auto session = connect(d, err, connectFailure);
    if (!session)
        return connectFailure;
    if (command == "list")
        return listCommand(*session, out);
    if (command == "status")
        return statusCommand(*session, d, out);
    if (command == "read")
        return readCommand(*session, d, out, err);
    return applyCommand(*session, *record, d.words[0], d, out, err);
}

} // namespace kestrova::cli
