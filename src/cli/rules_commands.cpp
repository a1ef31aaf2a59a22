// rules list | rules add APP PROFILE | rules remove N: the program's application rules. While the
// program runs it owns them, and the commands go through it (its window shows the change at
// once); otherwise, and with --direct, they are changed in the Data folder's stores under their
// lock, which refuses while the program runs (its next save would replace what was written here).

#include <algorithm>
#include <charconv>
#include <variant>
#include <ostream>

#include "cli/commands.h"
#include "cli/program_profiles.h"
#include "common/unique_name.h"
#include "platform/platform_store_files.h"
#include "platform/program_folders.h"
#include "platform/store_lock.h"
#include "profiles/app_rule_edits.h"
#include "profiles/app_rules_file.h"
#include "profiles/profile_store.h"
#include "protocol/byte_io.h"
#include "service/service_client.h"

namespace kestrova::cli {

namespace {

// Passed by rulesCommand to ifRunning when it looks for the running program.
constexpr std::chrono::milliseconds kServiceCallLimit{30000};

// Both ways of running a command print through here, so the list has the same form whether the
// program or the file supplied it. Fields are separated by tabs, and program= and title= are left
// out when empty: a first rule with only the title Inbox and the profile Work gives 1, *,
// title=Inbox and -> Work.
void printRules(const AppRules& rules, std::ostream& out)
{
    std::size_t n = 0;
    // Numbered from 1, the same numbers that remove takes; rulesRequest turns them back into
    // positions from 0.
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

// appId and profile are filled only for Add and position only for Remove; a default-made request
// is a List.
struct RulesRequest {
    enum class Kind { List, Add, Remove } kind = Kind::List;
    std::string appId;
    std::string profile;
    std::size_t position = 0; // of Remove, from 0
};

// Takes the word as it was typed rather than a number, so that words such as 0 or 2x can be quoted
// back too.
int noSuchRule(const std::string& word, std::ostream& err)
{
    err << "kestrova-ctl: there is no rule " << word << " (rules list numbers them from 1)\n";
    return kExitUsage;
}

// The words after "rules": the request, or the exit code of a refusal that was printed.
std::variant<RulesRequest, int> rulesRequest(const Args& args, std::ostream& err)
{
    // Without words sub is empty, matches no branch and ends at the usage line, as a wrong number
    // of words does.
    const std::string sub = args.empty() ? std::string() : args[0];
    if (sub == "list" && args.size() == 1)
        return RulesRequest{};
    if (sub == "add" && args.size() == 3)
        return RulesRequest{RulesRequest::Kind::Add, args[1], args[2], 0};
    if (sub == "remove" && args.size() == 2) {
        std::size_t n = 0;
        // from_chars accepts no leading space or plus sign, and no minus for an unsigned type. It
        // stops at the first character that is not a digit, so for 2x end falls short of the
        // word's end and the word is refused. Zero is refused as well, before n - 1 could wrap.
        const auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), n);
        // Past the most rules there can be is no rule either (and never wraps round on the bus).
        if (ec != std::errc() || end != args[1].data() + args[1].size() || n == 0 || n > kMaxAppRules)
            return noSuchRule(args[1], err);
        // The user's rule 3 becomes position 2.
        return RulesRequest{RulesRequest::Kind::Remove, {}, {}, n - 1};
    }
    err << "kestrova-ctl: usage: rules list | rules add APP PROFILE | rules remove N\n";
    return kExitUsage;
}

// Makes a single service call, chosen by the kind of request, and prints the rules it returns.
// args is needed only to quote the number of a refused remove.
int rulesThroughProgram(service::ServiceClient& program, const RulesRequest& request, const Args& args,
                        std::ostream& out, std::ostream& err)
{
    using Kind = RulesRequest::Kind;
    const service::CallOutcome<AppRules> outcome = request.kind == Kind::List  ? program.rules()
                                                   : request.kind == Kind::Add ? program.addRule(request.appId, request.profile)
                                                                               : program.removeRule(request.position);
    if (const auto* rules = std::get_if<AppRules>(&outcome)) {
        printRules(*rules, out);
        return kExitOk;
    }
    const service::CallFailure& f = std::get<service::CallFailure>(outcome);
    // The same words and codes as when the tool changes the file itself.
    if (f.error == service::ServiceError::InvalidArgument && request.kind == Kind::Remove)
        return noSuchRule(args[1], err);
    // The error's name stands in when the failure carries no message.
    err << "kestrova-ctl: " << (f.message.empty() ? f.name : f.message) << "\n";
    return f.error == service::ServiceError::InvalidArgument ? kExitUsage : kExitFailure;
}

// For add and remove the order is lock, load, edit, save: rules loaded before the lock was held
// could be out of date by the time they are saved. A list saves nothing and takes no lock, so a
// running program does not make it refuse.
int rulesInDataFolder(const RulesRequest& request, const Args& args, std::ostream& out, std::ostream& err)
{
    using Kind = RulesRequest::Kind;
    const PlatformStoreFiles files;
    const std::filesystem::path data = dataFolder();
    const AppRulesFile file(files, AppRulesFile::filePathIn(files, data));
    // Declared outside the branch that takes it, so that it lives until the save below is done.
    StoreLock lock(files.storeFolder(data));
    if (request.kind != Kind::List) {
        if (const std::optional<int> refused = holdStores(lock, err))
            return *refused;
    }
    AppRulesLoad loaded = file.load();
    // A load error is reported but does not end the command by itself; mustNotSave decides that
    // for add and remove.
    if (!loaded.error.empty())
        err << "kestrova-ctl: " << loaded.error
            << (loaded.movedAside.empty() ? "" : "; the file was kept as " + loaded.movedAside.string()) << "\n";
    AppRules rules = std::move(loaded.rules);
    if (request.kind == Kind::List) {
        printRules(rules, out);
        return kExitOk;
    }
    if (loaded.mustNotSave)
        return kExitFailure;

    if (request.kind == Kind::Add) {
        // The profiles are loaded only to give addAppRule the names a rule can point to; they are
        // not saved here.
        ProfileStore store(files, ProfileStore::filePathIn(files, data));
        FirstProfileName texts;
        store.load(texts);
        if (const RuleEdit edit = addAppRule(rules, storedProfileNames(store), request.appId, request.profile); !edit) {
            err << "kestrova-ctl: " << edit.message << "\n";
            return edit.fault == RuleEditFault::NoSuchProfile ? kExitFailure : kExitUsage;
        }
    } else if (!removeAppRule(rules, request.position)) {
        // rulesRequest checked the number only against kMaxAppRules, so one past the end of this
        // list is turned down here.
        return noSuchRule(args[1], err);
    }
    std::string error;
    if (!file.save(rules, &error)) {
        err << "kestrova-ctl: the rules could not be saved: " << error << "\n";
        return kExitFailure;
    }
    // Printed only after the save succeeded, so a failed save never shows the edited list.
    printRules(rules, out);
    return kExitOk;
}

} // namespace

int rulesCommand(const Args& allArgs, std::ostream& out, std::ostream& err)
{
    // A copy, because takeOption erases from it. --direct has to be out before rulesRequest counts
    // the words.
    Args args = allArgs;
    const bool direct = takeOption(args, "--direct");
    const std::variant<RulesRequest, int> request = rulesRequest(args, err);
    if (const int* refused = std::get_if<int>(&request))
        return *refused;
    if (!direct) {
        // When no running program is found, the work falls through to the Data folder, where
        // holdStores still has to grant the lock for a change.
        if (auto program = service::ServiceClient::ifRunning(kServiceCallLimit))
            return rulesThroughProgram(*program, std::get<RulesRequest>(request), args, out, err);
    }
    return rulesInDataFolder(std::get<RulesRequest>(request), args, out, err);
}

} // namespace kestrova::cli
