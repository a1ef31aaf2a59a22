/*
 * Answers the session service's calls on the program's own profiles, macros and application rules,
 * and turns refusals into Failure values. The calls that change profiles or macros ask busy()
 * first, then check the path or name, and only then edit; profile changes go on to show() or
 * carryOut(). Exports, focus reports and rule edits do not ask busy(). A read-back runs as a
 * worker job while its caller waits in waiting_, guarded by waitingMutex_, until answer() is
 * reached from the job, from readBackEnded() or from the time limit.
 */
#include "shell/program_mouse_host.h"

#include <QTimer>

#include "common/unique_name.h"
#include "macros/macro_file.h"
#include "macros/macro_list.h"
#include "page/button_function_names.h"
#include "page/device_runtime.h"
#include "profiles/app_rule_edits.h"
#include "profiles/profile_file.h"
#include "profiles/profile_import.h"
#include "profiles/profile_operations.h"
#include "profiles/profile_ranges.h"
#include "protocol/byte_io.h"
#include "service/caller_paths.h"
#include "shell/app_switching.h"
#include "shell/program_core.h"

namespace kestrova {

using service::Done;
using service::Failure;
using service::Outcome;
using service::ServiceError;

namespace {

Failure badFile(std::string message) { return {ServiceError::BadFile, std::move(message)}; }

// The rules after an edit become the program's, unless they could not be saved.
Outcome<AppRules> keepRules(AppSwitching& switching, AppRules rules)
{
    // Asked before setRules, so on this refusal the rules in force stay as they were.
    if (!switching.rulesSavable())
        return Failure{ServiceError::Failed,
                       "the rules file could not be read and could not be moved aside; no change is saved over it"};
    switching.setRules(std::move(rules));
    return switching.rules();
}

// As long as kestrova-ctl waits for the mouse's reply over Bluetooth.
constexpr std::chrono::milliseconds kBluetoothReplyLimit{5000};

// Large enough for the macro list's file, which imports and exports never approach.
constexpr std::uintmax_t kMacroFileLimit = macro_record_layout::kSize;

} // namespace

service::MouseState ProgramMouseHost::state()
{
    DeviceRuntime* runtime = program_.runtime();
    // Before there is a runtime the caller gets a default state, not an error.
    if (!runtime)
        return {};
    const service::LinksUp links = service::linksUp(runtime->mode(), runtime->page(), *program_.discovery());
    service::MouseState s =
        service::connectionState(links, runtime->mode(), runtime->page().battery(), program_.bluetoothReady());
    s.settingsLastVerified = program_.settingsLastVerified();
    // The names and the selection are read under one lock, so both describe the list at the same
    // moment.
    runtime->profiles().withLock([&](ProfileStore& store, ProfileConfig&) {
        for (std::size_t i = 0; i < store.profileCount(); ++i)
            s.profiles.push_back(utf16ToUtf8(wideText(store.profile(i).profileName)));
        // An empty list has no selected record to read; selectedProfile then keeps its default.
        if (store.profileCount() > 0)
            s.selectedProfile = utf16ToUtf8(wideText(store.selectedRecord().profileName));
    });
    return s;
}

// A value here is the refusal to hand back; nullopt lets the call go on.
std::optional<Failure> ProgramMouseHost::busy() const
{
    if (program_.dialogOpen())
        return Failure{ServiceError::Busy, "a dialog of the program's window is open"};
    return std::nullopt;
}

// Taken by value: the fields cleared below are lost only in this copy, and importProfile() still
// reads entryText from its own result afterwards.
void ProgramMouseHost::show(ProfileOperationResult result)
{
    // The caller hears of refusals, and asks for the apply itself.
    result.message.reset();
    result.requestApply = false;
    program_.showOnPage(result);
}

std::optional<std::size_t> ProgramMouseHost::findProfile(const std::string& name)
{
    const std::u16string wanted = utf8ToUtf16(name);
    // The return type is spelled out because the lambda returns both an index and nullopt, which
    // deduction would reject. The first match in store order wins. The lock ends with this call,
    // so the index holds only while no profile is added, removed or moved before the caller uses
    // it.
    return program_.runtime()->profiles().withLock([&](ProfileStore& store, ProfileConfig&) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < store.profileCount(); ++i)
            if (sameNameIgnoringCase(wideText(store.profile(i).profileName), wanted))
                return i;
        return std::nullopt;
    });
}

void ProgramMouseHost::apply(JobDone done)
{
    DeviceRuntime* runtime = program_.runtime();
    // Marked before the job is requested, so the worker cannot start on it with the mark still
    // unset.
    runtime->profiles().setFullApply();
    runtime->requestJob(WorkerJob::Apply, std::move(done));
}

void ProgramMouseHost::readBack(std::function<void(const service::ReadBackDone&)> done)
{
    // Shared by the waiting list, the job's completion and the timer, since whichever comes last
    // may run long after the caller was answered.
    auto pending = std::make_shared<PendingReadBack>();
    pending->done = std::move(done);
    {
        std::lock_guard lock(waitingMutex_);
        // Entered before the job is requested: a Bluetooth reply can reach readBackEnded() before
        // the completion below runs, and it finds only the callers already in the list.
        waiting_.push_back(pending);
    }
    program_.runtime()->requestJob(WorkerJob::ReadBack, [this, pending](const JobOutcome& outcome) {
        // The job was dropped without running, so all three groups are reported as unanswered,
        // with the reason that nothing is connected.
        if (!outcome.ran) {
            ReadBackResult dropped;
            dropped.unanswered = {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting};
            dropped.reason = Delivery::NotConnected;
            answer(pending, dropped);
            return;
        }
        if (!outcome.readBack.awaitingNotification) {
            answer(pending, outcome.readBack);
            return;
        }
        // The mouse answers over Bluetooth in its own time, or not at all.
        program_.postTask([this, pending] {
            // A single-shot timer fires only in a thread with a Qt event loop, so it is started
            // from a posted task and not from the job's completion.
            QTimer::singleShot(kBluetoothReplyLimit, [this, pending] {
                ReadBackResult silent;
                silent.unanswered = {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting};
                // If the reply came within the 5000 ms, answered is already true and this call
                // does nothing.
                answer(pending, silent);
            });
        });
    });
}

void ProgramMouseHost::answer(const std::shared_ptr<PendingReadBack>& pending, const ReadBackResult& result)
{
    // exchange sets the flag and returns its old value in one step: the first arrival gets false
    // and goes on, later ones get true and leave, even when two threads arrive together.
    if (pending->answered.exchange(true))
        return;
    {
        // Held only for the removal. done runs after the lock is released, so it may start another
        // read-back, which takes the same mutex.
        std::lock_guard lock(waitingMutex_);
        std::erase(waiting_, pending);
    }
    // The record is copied under the profiles' lock and is the one selected now, at the answer,
    // not the one selected when the read-back was asked for.
    const service::ReadBackDone answered{result, program_.runtime()->profiles().withLock(
                                                     [](ProfileStore& store, ProfileConfig&) { return store.selectedRecord(); })};
    pending->done(answered);
}

void ProgramMouseHost::readBackEnded(const ReadBackResult& result)
{
    // The reply is still to come, so the callers stay in the list.
    if (result.awaitingNotification)
        return;
    std::vector<std::shared_ptr<PendingReadBack>> waiting;
    {
        std::lock_guard lock(waitingMutex_);
        // Copied because answer() locks the same mutex and erases from waiting_: walking the list
        // itself would deadlock with the lock held, and break the iteration without it.
        waiting = waiting_;
    }
    // One ended read-back answers each caller in the copy: with two waiting, both get this result.
    for (const auto& pending : waiting)
        answer(pending, result);
}

Outcome<Done> ProgramMouseHost::selectProfile(const std::string& name)
{
    if (auto refused = busy())
        return *refused;
    const std::optional<std::size_t> index = findProfile(name);
    if (!index)
        return Failure{ServiceError::NoSuchProfile, "there is no profile named " + name};
    // The qualified name picks the free function; the plain name would find this member instead.
    show(kestrova::selectProfile(program_.runtime()->profiles(), *index));
    // A profile chosen through the service is the user's choice: the application rules hold
    // off until another application takes the focus.
    if (AppSwitching* switching = program_.appSwitching())
        switching->manualSelection();
    return Done{};
}

Outcome<Done> ProgramMouseHost::useProfileFile(const std::filesystem::path& path)
{
    if (auto refused = busy())
        return *refused;
    if (std::string problem = service::readablePathProblem(path, profile_layout::kSize); !problem.empty())
        return badFile(problem);
    std::string error;
    std::optional<ProfileConfig> record = readProfileFile(program_.runtime()->profiles().files(), path, &error);
    if (!record)
        return badFile(error);
    // The name inside the record decides, not the name of the file. With a match the stored
    // profile is replaced in place; without one the file goes through the ordinary import.
    const std::optional<std::size_t> index = findProfile(utf16ToUtf8(wideText(record->profileName)));
    if (!index) {
        const ProfileOperationResult imported = kestrova::importProfile(program_.runtime()->profiles(), program_.macros(), path);
        if (!imported.done)
            return badFile(imported.error.empty() ? path.string() + ": not taken as a profile" : imported.error);
        show(imported);
        return Done{};
    }
    // The same rules as an import: values the window does not offer are brought into range.
    bringProfileIntoRange(*record);
    SharedProfiles& profiles = program_.runtime()->profiles();
    // Record, selection and full-apply mark change under one lock, so no other holder of it sees
    // the new record without the mark.
    profiles.withLockAndFullApply([&](ProfileStore& store, bool& fullApply) {
        // The whole record is copied, name included. The match ignores case, so a file that says
        // OFFICE replaces a stored Office.
        store.profile(*index) = *record;
        store.selectProfile(*index);
        fullApply = true;
    });
    profiles.requestSave();
    ProfileOperationResult shown;
    shown.done = true;
    shown.selectEntry = *index;
    shown.refreshView = true;
    show(shown);
    return Done{};
}

Outcome<std::string> ProgramMouseHost::importProfile(const std::filesystem::path& path)
{
    if (auto refused = busy())
        return *refused;
    if (std::string problem = service::readablePathProblem(path, profile_layout::kSize); !problem.empty())
        return badFile(problem);
    const ProfileOperationResult imported = kestrova::importProfile(program_.runtime()->profiles(), program_.macros(), path);
    if (!imported.done) {
        // A full list is no fault of the file, so it is told apart from BadFile.
        if (imported.message && imported.message->textKey == kProfileLimitTextKey)
            return Failure{ServiceError::Failed, "the profile list is full"};
        return badFile(imported.error.empty() ? path.string() + ": not a profile file" : imported.error);
    }
    show(imported);
    return utf16ToUtf8(imported.entryText);
}

Outcome<Done> ProgramMouseHost::exportProfile(const std::string& name, const std::filesystem::path& path)
{
    if (std::string problem = service::writablePathProblem(path); !problem.empty())
        return badFile(problem);
    const std::optional<std::size_t> index = findProfile(name);
    if (!index)
        return Failure{ServiceError::NoSuchProfile, "there is no profile named " + name};
    SharedProfiles& profiles = program_.runtime()->profiles();
    // A copy, so that the lock is not held while the file is written.
    const ProfileConfig record =
        profiles.withLock([&](ProfileStore& store, ProfileConfig&) { return store.profile(*index); });
    std::string error;
    if (!writeProfileFile(profiles.files(), path, record, &error))
        return Failure{ServiceError::Failed, error};
    return Done{};
}

Outcome<std::string> ProgramMouseHost::setButton(const std::string& profile, std::uint32_t slot,
                                                 const std::string& function)
{
    if (auto refused = busy())
        return *refused;
    const std::optional<std::size_t> index = findProfile(profile);
    if (!index)
        return Failure{ServiceError::NoSuchProfile, "there is no profile named " + profile};
    SharedProfiles& profiles = program_.runtime()->profiles();
    struct Changed {
        std::optional<ButtonChangeRefusal> refusal;
        bool selected = false;
        std::string name;
    };
    // Braced initialisers run left to right, so the edit comes first, and the selection and name
    // are read under the same lock. The name is the stored spelling, which may differ in case from
    // the one the caller gave.
    const Changed changed = profiles.withLock([&](ProfileStore& store, ProfileConfig&) {
        ProfileConfig& record = store.profile(*index);
        return Changed{setButtonFunction(record, slot, function), store.selectedProfile() == *index,
                       utf16ToUtf8(wideText(record.profileName))};
    });
    if (changed.refusal) {
        // Refusals other than the first two named here are reported as an unknown function.
        const ServiceError error = *changed.refusal == ButtonChangeRefusal::LastLeftClick ? ServiceError::BreaksRules
                                   : *changed.refusal == ButtonChangeRefusal::NoSuchButton ? ServiceError::NoSuchButton
                                                                                           : ServiceError::NoSuchFunction;
        return Failure{error, buttonChangeRefusalText(*changed.refusal, std::to_string(slot), function)};
    }
    profiles.requestSave();
    // A change to a profile that is not selected is only saved; nothing is sent to the mouse for
    // it.
    if (changed.selected) {
        // As the window's own assignment: the button's label is redrawn and the change sent.
        ProfileOperationResult shown;
        shown.done = true;
        shown.selectEntry = *index;
        shown.refreshView = true;
        // show() would clear this request, so the result goes to carryOut() directly.
        shown.requestApply = true;
        // Sent with or without a window to show it in.
        program_.carryOut(shown);
    }
    return changed.name;
}

std::vector<service::MacroSummary> ProgramMouseHost::macros()
{
    std::vector<service::MacroSummary> out;
    for (const MacroRecord& m : program_.macros().macros())
        out.push_back({utf16ToUtf8(macroName(m)), m.actionCount,
                       static_cast<std::uint32_t>(macroSize(m.actions, m.actionCount))});
    return out;
}

Outcome<std::string> ProgramMouseHost::importMacro(const std::filesystem::path& path)
{
    if (auto refused = busy())
        return *refused;
    if (std::string problem = service::readablePathProblem(path, kMacroFileLimit); !problem.empty())
        return badFile(problem);
    MacroList& list = program_.macros();
    std::string error;
    std::optional<MacroRecord> record = readMacroFile(list.files(), path, &error);
    if (!record)
        return badFile(error);
    const AddedMacro added = list.importMacro(std::move(*record), &error);
    // Checked before added.index is used below.
    if (!added.saved)
        return Failure{ServiceError::Failed, "the macros could not be saved: " + error};
    // The record was moved into the list, so its name is read from there.
    return utf16ToUtf8(macroName(list.macro(added.index)));
}

Outcome<std::string> ProgramMouseHost::exportMacro(const std::string& name, const std::filesystem::path& path)
{
    if (std::string problem = service::writablePathProblem(path); !problem.empty())
        return badFile(problem);
    MacroList& list = program_.macros();
    const std::optional<std::size_t> found = list.findMacro(utf8ToUtf16(name));
    if (!found)
        return Failure{ServiceError::NoSuchMacro, "there is no macro named " + name};
    std::string error;
    if (!writeMacroFile(list.files(), path, list.macro(*found), &error))
        return Failure{ServiceError::Failed, error};
    return utf16ToUtf8(macroName(list.macro(*found)));
}

Outcome<Done> ProgramMouseHost::focusChanged(const std::string& appId, const std::string& executable,
                                            const std::string& title)
{
    // Empty ids are the desktop itself in front; others must be ids a rule could name.
    if (!appId.empty() || !executable.empty()) {
        // The title is left empty here: it takes no part in this check.
        if (std::string problem = matchProblem({appId, executable, ""}); !problem.empty())
            return Failure{ServiceError::InvalidArgument, problem};
    }
    // Without a switcher the report is dropped and the caller still gets Done.
    if (AppSwitching* switching = program_.appSwitching())
        switching->reportedOverDBus(cleanedWindow({appId, "", executable, title}));
    return Done{};
}

// The rules are the program's, not a dialog's: the rules window shows a change made here at once,
// so no open dialog refuses these.
Outcome<AppRules> ProgramMouseHost::rules()
{
    if (AppSwitching* switching = program_.appSwitching())
        return switching->rules();
    return noRules();
}

Outcome<AppRules> ProgramMouseHost::addRule(const std::string& appId, const std::string& profile)
{
    AppSwitching* switching = program_.appSwitching();
    if (!switching)
        return noRules();
    // Edited as a copy: a refused edit leaves the switcher's rules untouched.
    AppRules rules = switching->rules();
    // Only a missing profile has an error of its own; every other fault is an invalid argument,
    // with the edit's message to tell them apart.
    if (const RuleEdit edit = addAppRule(rules, switching->profileNames(), appId, profile); !edit)
        return Failure{edit.fault == RuleEditFault::NoSuchProfile ? ServiceError::NoSuchProfile : ServiceError::InvalidArgument,
                       edit.message};
    return keepRules(*switching, std::move(rules));
}

Outcome<AppRules> ProgramMouseHost::removeRule(std::size_t position)
{
    AppSwitching* switching = program_.appSwitching();
    if (!switching)
        return noRules();
    AppRules rules = switching->rules();
    // The position is judged by removeAppRule alone, and its message goes to the caller.
    if (const RuleEdit edit = removeAppRule(rules, position); !edit)
        return Failure{ServiceError::InvalidArgument, edit.message};
    return keepRules(*switching, std::move(rules));
}

} // namespace kestrova
