// rules list | rules add APP PROFILE | rules remove N: the program's application rules, changed in
// the Data folder's stores under their lock. While the program runs it owns them (its next save
// would replace what was written here), so the changes are refused then.

#include <algorithm>
#include <charconv>
#include <ostream>

#include "cli/commands.h"
#include "cli/program_profiles.h"
#include "common/unique_name.h"
#include "platform/platform_store_files.h"
#include "platform/program_folders.h"
#include "platform/store_lock.h"
#include "profiles/app_rules_file.h"
#include "profiles/profile_store.h"
#include "protocol/byte_io.h"

namespace kestrova::cli {

namespace {

void printRules(const AppRules& rules, std::ostream& out)
{
    std::size_t n = 0;
    for (const AppRule& r : rules.rules()) {
        out << ++n << "\t" << (r.match.appId.empty() ? "*" : r.match.appId);
        if (!r.match.executable.empty())
            out << "\tprogram=" << r.match.executable;
        if (!r.match.titlePattern.empty())
            out << "\ttitle=" << r.match.titlePattern;
        out << "\t-> " << utf16ToUtf8(r.profile) << (r.broken ? "\t(its profile was deleted)" : "") << "\n";
    }
    const DefaultProfile& d = rules.defaultProfile();
    out << "default\t-> " << (d.profile ? utf16ToUtf8(*d.profile) : std::string("keep the current profile"))
        << (d.broken ? "\t(its profile was deleted)" : "") << "\n";
}

} // namespace

int rulesCommand(const Args& args, std::ostream& out, std::ostream& err)
{
    const std::string sub = args.empty() ? std::string() : args[0];
    const bool list = sub == "list" && args.size() == 1;
    const bool add = sub == "add" && args.size() == 3;
    const bool remove = sub == "remove" && args.size() == 2;
    if (!list && !add && !remove) {
        err << "kestrova-ctl: usage: rules list | rules add APP PROFILE | rules remove N\n";
        return kExitUsage;
    }
    const PlatformStoreFiles files;
    const std::filesystem::path data = dataFolder();
    const AppRulesFile file(files, AppRulesFile::filePathIn(files, data));
    StoreLock lock(files.storeFolder(data));
    if (!list) {
        if (const std::optional<int> refused = holdStores(lock, err))
            return *refused;
    }
    AppRulesLoad loaded = file.load();
    if (!loaded.error.empty())
        err << "kestrova-ctl: " << loaded.error
            << (loaded.movedAside.empty() ? "" : "; the file was kept as " + loaded.movedAside.string()) << "\n";
    AppRules rules = std::move(loaded.rules);
    if (list) {
        printRules(rules, out);
        return kExitOk;
    }
    if (loaded.mustNotSave)
        return kExitFailure;

    if (add) {
        ProfileStore store(files, ProfileStore::filePathIn(files, data));
        FirstProfileName texts;
        store.load(texts);
        const std::optional<std::u16string> profile = profileNamed(storedProfileNames(store), args[2]);
        if (!profile) {
            err << "kestrova-ctl: there is no profile named " << args[2] << "\n";
            return kExitFailure;
        }
        if (const std::string refused = rules.add({{args[1], "", ""}, *profile, false}); !refused.empty()) {
            err << "kestrova-ctl: " << refused << "\n";
            return kExitUsage;
        }
    } else {
        std::size_t n = 0;
        const auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), n);
        if (ec != std::errc() || end != args[1].data() + args[1].size() || n == 0 || !rules.remove(n - 1)) {
            err << "kestrova-ctl: there is no rule " << args[1] << " (rules list numbers them from 1)\n";
            return kExitUsage;
        }
    }
    std::string error;
    if (!file.save(rules, &error)) {
        err << "kestrova-ctl: the rules could not be saved: " << error << "\n";
        return kExitFailure;
    }
    printRules(rules, out);
    return kExitOk;
}

} // namespace kestrova::cli
