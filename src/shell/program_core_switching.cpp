// The device side's part in the profiles that follow the application in front: what it tells the
// switcher (the selected profile, whether the user is busy with the program) and the selection
// made as a click in the list would make it, with or without a window.

#include <algorithm>

#include <cstdio>
#include <cstdlib>

#include "page/device_runtime.h"
#include "page/profile_events.h"
#include "platform/program_folders.h"
#include "profiles/profile_operations.h"
#include "shell/app_switching.h"
#include "shell/desktop_notifier.h"
#include "shell/program_core.h"
#include "shell/program_face.h"
#include "ui/text_resources.h"

namespace kestrova {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The KWin script and the GNOME Shell extension: beside the program (build tree, portable
// unpack) or beside the installed skin folder.
std::filesystem::path helperFolder()
{
    std::error_code ec;
    const std::filesystem::path beside = moduleFolder() / "desktop";
    if (std::filesystem::is_directory(beside, ec))
        return beside;
    return skinFolder().parent_path().parent_path() / "desktop";
}

} // namespace

void ProgramCore::startAppSwitching()
{
    if (!parts_.followFocus || parts_.page)
        return;
    const auto log = [](const QString& line) { std::fprintf(stderr, "kestrova: %s\n", line.toLocal8Bit().constData()); };
    switching_ = std::make_unique<AppSwitching>(AppSwitchingParts{
        storeFiles_,
        parts_.dataFolder,
        helperFolder(),
        FocusSession{environment("WAYLAND_DISPLAY"), environment("DISPLAY"), environment("XDG_CURRENT_DESKTOP")},
        [this] { return switchState(); },
        [this](const std::u16string& name) { return selectProfileByName(name); },
        [this, log](const QString& textKey) {
            const QString text = QString::fromStdU16String(resources().text(textKey.toStdString()));
            log(text);
            if (parts_.notifier)
                parts_.notifier->show(QString::fromStdU16String(resources().text("app_rules_title_text")), text, false);
        },
        log});
    QObject::connect(switching_.get(), &AppSwitching::rulesChanged, switching_.get(), [this] {
        if (serviceEvents_.rulesChanged)
            serviceEvents_.rulesChanged();
    });
    switching_->start();
}

bool ProgramCore::selectProfileByName(const std::u16string& name)
{
    const std::vector<std::u16string> names = profileNames(runtime_->profiles());
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return false;
    // Only what differs from what the mouse has is sent.
    const ProfileOperationResult result = selectProfile(runtime_->profiles(), static_cast<std::size_t>(found - names.begin()),
                                                        SelectionApply::ChangesOnly);
    carryOut(result);
    return result.done;
}

ProfileEvents ProgramCore::profileEvents()
{
    if (!switching_)
        return {};
    return {[this](const std::u16string& from, const std::u16string& to) { switching_->profileRenamed(from, to); },
            [this](const std::u16string& name) { switching_->profileDeleted(name); },
            [this] { switching_->manualSelection(); }};
}

SwitchState ProgramCore::switchState() const
{
    SwitchState state;
    SharedProfiles& profiles = runtime_->profiles();
    state.profiles = profileNames(profiles);
    const std::u16string selected = selectedProfileName(profiles);
    if (!selected.empty())
        state.selectedProfile = selected;
    // The user is at work in the program: a dialog, a menu or the window itself has the focus.
    state.paused = face_ && face_->inUse();
    // The 4 kHz receivers take no settings; the other links do.
    const ConnectionMode& mode = runtime_->mode();
    const bool writableLink = mode.wiredState == WIRED_OPEN || mode.receiver24Connected || mode.bleConnected;
    state.writable = writableLink || !(mode.receiver4kAConnected || mode.receiver4kBConnected);
    return state;
}

} // namespace kestrova
