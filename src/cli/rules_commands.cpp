// rules list | rules add APP PROFILE | rules remove N, and profile select NAME: the program's
// application rules and selected profile, changed in the Data folder's stores under their lock.
// While the program runs it owns them (its next save would replace what was written here), so
// the changes are refused then.

#include <algorithm>
#include <charconv>
#include <ostream>

#include "cli/commands.h"
#include "common/unique_name.h"
#include "platform/platform_store_files.h"
#include "platform/program_folders.h"
#include "platform/store_lock.h"
#include "profiles/app_rules_file.h"
#include "profiles/profile_store.h"
#include "protocol/byte_io.h"

namespace kestrova::cli {

namespace {

constexpr std::chrono::milliseconds kWriterWait{3000};

// No text is looked up for a store that holds profiles; an empty store gets this name.
class FirstProfileName final : public TextLookup {
public:
    std::u16string text(std::string_view) override { return u"Profile"; }
};

std::optional<int> holdStores(StoreLock& lock, std::ostream& err)
{
    SteadyClock clock;
    switch (lock.take(StoreLock::Holder::Writer, clock, kWriterWait)) {
    case StoreLock::Result::Taken: return std::nullopt;
    case StoreLock::Result::ProgramRuns:
        err << "kestrova-ctl: the program is running; it owns its profiles and rules while it runs and would "
               "replace what this command wrote. Use its window (Switch profiles by application), or end the "
               "program and run this again.\n";
        return kExitProgramRuns;
    case StoreLock::Result::Busy:
        err << "kestrova-ctl: another kestrova-ctl is still changing the stores; try again\n";
        return kExitStoresBusy;
    case StoreLock::Result::Failed: break;
    }
    err << "kestrova-ctl: " << lock.error() << "\n";
    return kExitFailure;
}

std::vector<std::u16string> storedProfileNames(ProfileStore& store)
{
    std::vector<std::u16string> names;
    for (const ProfileConfig& p : store.profiles())
        names.push_back(wideText(p.profileName));
    return names;
}

// The stored name that names NAME, case ignored as the window ignores it.
std::optional<std::u16string> profileNamed(const std::vector<std::u16string>& names, const std::string& name)
{
    const std::u16string wanted = utf8ToUtf16(name);
    for (const std::u16string& n : names)
        if (sameNameIgnoringCase(n, wanted))
            return n;
    return std::nullopt;
}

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

int profileSelectCommand(const Args& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "kestrova-ctl: usage: profile select NAME\n";
        return kExitUsage;
    }
    const PlatformStoreFiles files;
    const std::filesystem::path data = dataFolder();
    StoreLock lock(files.storeFolder(data));
    if (const std::optional<int> refused = holdStores(lock, err))
        return *refused;
    ProfileStore store(files, ProfileStore::filePathIn(files, data));
    FirstProfileName texts;
    const ProfileStoreLoad loaded = store.load(texts);
    if (!loaded.error.empty())
        err << "kestrova-ctl: " << loaded.error << "\n";
    const std::vector<std::u16string> names = storedProfileNames(store);
    const std::optional<std::u16string> name = profileNamed(names, args[0]);
    if (!name) {
        err << "kestrova-ctl: there is no profile named " << args[0] << "\n";
        return kExitFailure;
    }
    store.selectProfile(static_cast<std::size_t>(std::find(names.begin(), names.end(), *name) - names.begin()));
    std::string error;
    if (!store.save(&error)) {
        err << "kestrova-ctl: the profiles could not be saved: " << error << "\n";
        return kExitFailure;
    }
    out << "selected " << utf16ToUtf8(*name) << "; the program sends it to the mouse when it next starts\n";
    return kExitOk;
}

} // namespace kestrova::cli
