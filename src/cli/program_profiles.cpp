// profile select NAME and button set --profile NAME SLOT FUNCTION: the program's profiles, through
// the running program or in its store.

#include "cli/program_profiles.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>

#include "cli/delivery_texts.h"
#include "common/unique_name.h"
#include "page/button_function_names.h"
#include "platform/platform_store_files.h"
#include "platform/program_folders.h"
#include "protocol/byte_io.h"
#include "service/service_client.h"

namespace kestrova::cli {

namespace {

using namespace std::chrono_literals;

// How long holdStores lets the lock wait for another holder before the command gives up.
constexpr std::chrono::milliseconds kWriterWait{3000};
// A selection through the program returns when the mouse has taken the profile.
constexpr auto kServiceCallLimit = 120s;

// Decides which way a command goes: a client means the program makes the change, nothing means the
// command changes the store itself. With --direct the program is not even looked for; if it does
// run, holdStores then refuses on the lock.
std::optional<service::ServiceClient> runningProgram(bool direct)
{
    if (direct)
        return std::nullopt;
    return service::ServiceClient::ifRunning(kServiceCallLimit);
}

// A call the program refused: its message, and the exit code the tool's own path gives.
int programRefused(const service::CallFailure& f, std::ostream& err)
{
    // The failure's name stands in when it carries no message, so the line is not left blank.
    err << "kestrova-ctl: " << (f.message.empty() ? f.name : f.message) << "\n";
    // Without a service error there is nothing to map, so the general failure code is used.
    if (!f.error)
        return kExitFailure;
    // These match the codes of the store path: setProgramButton also gives kExitBreaksRules for
    // the last left click and kExitUsage for its other refusals, and holdStores gives
    // kExitStoresBusy for a held lock.
    switch (*f.error) {
    case service::ServiceError::BreaksRules: return kExitBreaksRules;
    case service::ServiceError::Busy: return kExitStoresBusy;
    case service::ServiceError::NoSuchButton:
    case service::ServiceError::NoSuchFunction: return kExitUsage;
    default: return kExitFailure;
    }
}

// The program selects and sends the profile: the selection is what was asked for, and whether
// the mouse took it is said as it went.
int selectThroughProgram(service::ServiceClient& program, const std::string& name, std::ostream& out, std::ostream& err)
{
    const service::CallOutcome<ApplyResult> outcome = program.selectProfile(name);
    // Asked after the selection, so that the message can show the name the program reports as
    // selected instead of the one typed. If the state can't be had, the typed name is printed.
    const std::optional<std::string> selected = [&]() -> std::optional<std::string> {
        auto state = program.state();
        if (const auto* s = std::get_if<service::MouseState>(&state))
            return s->selectedProfile;
        return std::nullopt;
    }();
    if (std::holds_alternative<ApplyResult>(outcome)) {
        out << "selected " << selected.value_or(name) << "; the program sent it to the mouse\n";
        return kExitOk;
    }
    const service::CallFailure& f = std::get<service::CallFailure>(outcome);
    // Tells two kinds of failure apart. Without a delivery reason the call itself was refused and
    // the command fails; with one, the selection stands and only the sending fell short, so the
    // command still ends with kExitOk and says what happened.
    const std::optional<Delivery> reason = f.apply.failure();
    if (!reason)
        return programRefused(f, err);
    // Here the profile went out except for one setting, while the other reasons are reported as
    // not sent.
    if (*reason == Delivery::NotCarried)
        out << "selected " << selected.value_or(name) << "; the program sent it to the mouse but for a setting that "
            << failureKind(*reason).reason << "\n";
    else
        out << "selected " << selected.value_or(name) << "; the program did not send it to the mouse: "
            << failureKind(*reason).reason << "\n";
    return kExitOk;
}

// The program's profile named name changed in its store, under the stores' lock: change makes
// the change or refuses with an exit code (said on err); the store is saved after it.
int changeStoredProfile(const std::string& name, std::ostream& err,
                        const std::function<std::optional<int>(ProfileStore&, std::size_t)>& change)
{
    const PlatformStoreFiles files;
    const std::filesystem::path data = dataFolder();
    // Taken before the store is loaded and kept in scope until after the save. Loading earlier
    // could pick up profiles that another command is about to change, and the save would then
    // write the old ones back.
    StoreLock lock(files.storeFolder(data));
    if (const std::optional<int> refused = holdStores(lock, err))
        return *refused;
    ProfileStore store(files, ProfileStore::filePathIn(files, data));
    FirstProfileName texts;
    // A load error is reported but does not end the command; the search goes on in the profiles
    // the store holds after it.
    const ProfileStoreLoad loaded = store.load(texts);
    if (!loaded.error.empty())
        err << "kestrova-ctl: " << loaded.error << "\n";
    const std::vector<std::u16string> names = storedProfileNames(store);
    const std::optional<std::u16string> found = profileNamed(names, name);
    if (!found) {
        err << "kestrova-ctl: there is no profile named " << name << "\n";
        return kExitFailure;
    }
    // The names were collected in store order, so a position among them is also the profile's
    // index in the store. With Default, Game and Office stored, "game" finds Game and gives index
    // 1. The search can't miss, because the found name was copied from this same list.
    const auto index = static_cast<std::size_t>(std::find(names.begin(), names.end(), *found) - names.begin());
    // A refusal returns before the save, so whatever the change did to the loaded profiles is
    // dropped with the store.
    if (const std::optional<int> refused = change(store, index))
        return *refused;
    std::string error;
    if (!store.save(&error)) {
        err << "kestrova-ctl: the profiles could not be saved: " << error << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

// Nothing returned means the lock is held and the caller may go on; a number is the exit code to
// end with, its message already written to err. The caller owns the lock and must keep it alive
// for as long as it works on the stores.
std::optional<int> holdStores(StoreLock& lock, std::ostream& err)
{
    SteadyClock clock;
    switch (lock.take(StoreLock::Holder::Writer, clock, kWriterWait)) {
    case StoreLock::Result::Taken: return std::nullopt;
    case StoreLock::Result::ProgramRuns:
        err << "kestrova-ctl: the program is running; it owns its profiles and rules while it runs and would "
               "replace what this command wrote. Run this without --direct (it then goes through the program "
               "over the session bus), use its window, or end the program and run this again.\n";
        return kExitProgramRuns;
    case StoreLock::Result::Busy:
        err << "kestrova-ctl: another kestrova-ctl is still changing the stores; try again\n";
        return kExitStoresBusy;
    // Leaves the switch for the shared ending below, which prints the lock's own error.
    case StoreLock::Result::Failed: break;
    }
    err << "kestrova-ctl: " << lock.error() << "\n";
    return kExitFailure;
}

// Keeps the order of the store and leaves out no profile; changeStoredProfile relies on this to
// turn a name's position into an index.
std::vector<std::u16string> storedProfileNames(ProfileStore& store)
{
    std::vector<std::u16string> names;
    for (const ProfileConfig& p : store.profiles())
        names.push_back(wideText(p.profileName));
    return names;
}

// Returns the name as it is stored, not as it was typed. If several names differ only in case, the
// first in the list wins.
std::optional<std::u16string> profileNamed(const std::vector<std::u16string>& names, const std::string& name)
{
    const std::u16string wanted = utf8ToUtf16(name);
    for (const std::u16string& n : names)
        if (sameNameIgnoringCase(n, wanted))
            return n;
    return std::nullopt;
}

int profileSelectCommand(const Args& allArgs, std::ostream& out, std::ostream& err)
{
    // A copy, because takeOption removes the option it finds; what is left must be exactly the
    // name.
    Args args = allArgs;
    const bool direct = takeOption(args, "--direct");
    if (args.size() != 1) {
        err << "kestrova-ctl: usage: profile select NAME\n";
        return kExitUsage;
    }
    if (auto program = runningProgram(direct))
        return selectThroughProgram(*program, args[0], out, err);
    std::string selected;
    // This change never refuses. It copies the stored name out because the store is gone by the
    // time changeStoredProfile returns.
    const int code = changeStoredProfile(args[0], err, [&](ProfileStore& store, std::size_t index) -> std::optional<int> {
        store.selectProfile(index);
        selected = utf16ToUtf8(wideText(store.profile(index).profileName));
        return std::nullopt;
    });
    // Printed only once the save has succeeded, so the message never claims a selection that was
    // not stored.
    if (code == kExitOk)
        out << "selected " << selected << "; the program sends it to the mouse when it next starts\n";
    return code;
}

// Sets one button of a named profile, through the program when it can be reached and otherwise in
// the store. The slot is used for the change, while slotText is the wording repeated in messages.
int setProgramButton(const std::string& profile, std::size_t slot, const std::string& slotText,
                     const std::string& function, bool direct, std::ostream& out, std::ostream& err)
{
    // Shared by both ways so that they print the same line; kept is the profile's name as the
    // program or the store gives it, which may differ in case from the one typed.
    const auto done = [&](const std::string& kept) {
        out << "button " << slotText << ": " << function << " (profile " << kept << ")\n";
    };
    if (auto program = runningProgram(direct)) {
        const service::CallOutcome<std::string> set =
            program->setButton(profile, static_cast<std::uint32_t>(slot), function);
        if (const auto* failure = std::get_if<service::CallFailure>(&set))
            return programRefused(*failure, err);
        done(std::get<std::string>(set));
        return kExitOk;
    }
    std::string kept;
    const int code = changeStoredProfile(profile, err, [&](ProfileStore& store, std::size_t index) -> std::optional<int> {
        // A reference into the store, so the change made through it is what the save writes.
        ProfileConfig& record = store.profile(index);
        if (const auto refusal = setButtonFunction(record, slot, function)) {
            err << "kestrova-ctl: " << buttonChangeRefusalText(*refusal, slotText, function) << "\n";
            // Taking away the last left click breaks a rule and has its own exit code; the other
            // refusals count as wrong arguments.
            return *refusal == ButtonChangeRefusal::LastLeftClick ? kExitBreaksRules : kExitUsage;
        }
        kept = utf16ToUtf8(wideText(record.profileName));
        return std::nullopt;
    });
    if (code == kExitOk)
        done(kept);
    return code;
}

} // namespace kestrova::cli
