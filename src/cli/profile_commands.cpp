/*
 * Carries out the profile commands that work on profile files, and the reports command, which
 * prints the reports an apply would produce. Each command reads its arguments by hand, answers a
 * wrong form with its usage line and kExitUsage, and only then touches a file. Failures to read or
 * write end with kExitFailure and a message on err, so out carries results alone. Selecting a
 * profile is handed on to profileSelectCommand.
 */
#include <ostream>

#include "cli/commands.h"
#include "cli/profile_view.h"
#include "cli/store_writing.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "profiles/profile_store.h"
#include "protocol/apply_profile.h"
#include "platform/platform_store_files.h"

namespace kestrova::cli {

namespace {

int profileNew(const Args& args, std::ostream& out, std::ostream& err)
{
    // profile new NAME -o FILE.pro
    std::string name, file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The option takes the next argument as its value, and a repeated -o replaces the earlier
        // file. A closing -o with nothing after it matches neither branch and ends in the usage
        // message, as does a second name.
        if (args[i] == "-o" && i + 1 < args.size())
            file = args[++i];
        else if (name.empty() && args[i] != "-o")
            name = args[i];
        else {
            err << "kestrova-ctl: usage: profile new NAME -o FILE.pro\n";
            return kExitUsage;
        }
    }
    // Also catches an empty argument, which the loop accepts but which leaves the name or file
    // unset.
    if (name.empty() || file.empty()) {
        err << "kestrova-ctl: usage: profile new NAME -o FILE.pro\n";
        return kExitUsage;
    }
    if (const std::optional<std::string> problem = outputFileProblem(file)) {
        err << "kestrova-ctl: " << *problem << "\n";
        return kExitFailure;
    }
    const std::u16string wide = utf8ToUtf16(name);
    // Only a notice: the file is still written and the command can succeed. The length is counted
    // in UTF-16 units, so a character outside the basic plane counts as two.
    if (wide.size() > kMaxProfileNameLength)
        err << "kestrova-ctl: the name is cut to " << kMaxProfileNameLength << " characters\n";
    std::string error;
    if (!writeProfileFile(PlatformStoreFiles{}, file, defaultProfile(wide), &error)) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    out << "wrote " << file << "\n";
    return kExitOk;
}

int profileShow(const Args& args, std::ostream& out, std::ostream& err)
{
    std::string file;
    bool json = false;
    // The option may stand before or after the file name; a second file name is refused.
    for (const auto& a : args) {
        if (a == "--json")
            json = true;
        else if (file.empty())
            file = a;
        else {
            err << "kestrova-ctl: usage: profile show FILE.pro [--json]\n";
            return kExitUsage;
        }
    }
    if (file.empty()) {
        err << "kestrova-ctl: usage: profile show FILE.pro [--json]\n";
        return kExitUsage;
    }
    std::string error;
    const auto config = readProfileFile(PlatformStoreFiles{}, file, &error);
    if (!config) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    const OutputTree tree = profileTree(*config);
    // json() ends without a newline and text() brings its own, so only the JSON gets one added.
    out << (json ? tree.json() + "\n" : tree.text());
    return kExitOk;
}

} // namespace

int profileCommand(const Args& args, std::ostream& out, std::ostream& err)
{
    // The empty case is split off because begin() + 1 on an empty vector would be out of range.
    const Args rest = args.empty() ? Args{} : Args(args.begin() + 1, args.end());
    if (!args.empty() && args[0] == "new")
        return profileNew(rest, out, err);
    if (!args.empty() && args[0] == "show")
        return profileShow(rest, out, err);
    if (!args.empty() && args[0] == "select")
        return profileSelectCommand(rest, out, err);
    err << "kestrova-ctl: usage: profile new NAME -o FILE.pro | profile show FILE.pro [--json] | profile select NAME\n";
    return kExitUsage;
}

int reportsCommand(const Args& args, std::ostream& out, std::ostream& err)
{
    std::string file, since;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--since" && i + 1 < args.size())
            since = args[++i];
        else if (file.empty() && args[i] != "--since")
            file = args[i];
        else {
            err << "kestrova-ctl: usage: reports FILE.pro [--since OLD.pro]\n";
            return kExitUsage;
        }
    }
    if (file.empty()) {
        err << "kestrova-ctl: usage: reports FILE.pro [--since OLD.pro]\n";
        return kExitUsage;
    }
    std::string error;
    const auto selected = readProfileFile(PlatformStoreFiles{}, file, &error);
    if (!selected) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    // Stays empty without --since, and that absence decides below how the profile is applied.
    std::optional<ProfileConfig> old;
    if (!since.empty()) {
        old = readProfileFile(PlatformStoreFiles{}, since, &error);
        if (!old) {
            err << "kestrova-ctl: " << error << "\n";
            return kExitFailure;
        }
    }
    // The callback stands where a write to the mouse would: it prints each report as one line of
    // hex and returns a default WriteResult, so no device is opened. Without --since the selected
    // profile fills both places and the third argument is true; with it the older profile is the
    // second and the flag is false.
    applyProfile(*selected, old ? *old : *selected, !old, [&](std::span<const std::uint8_t> report) {
        out << hexBytes(report) << "\n";
        return WriteResult{};
    });
    return kExitOk;
}

} // namespace kestrova::cli
