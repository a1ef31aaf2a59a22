/*
 * Keeps the user's settings in memory and carries each change to CONFIG.ini or the autostart
 * entry. loadAtStartup() comes first: it reads the stored values, lets decideStartupSettings()
 * turn them into usable ones and writes back what that asks for. Later setters update the copy in
 * memory and pass a job to run(), which does it at once or hands it to the saver. Each job logs
 * its own failure, since a queued one has no caller left to tell.
 */
#include "shell/shell_settings.h"

#include <climits>
#include <string>

#include "platform/atomic_file.h"

namespace kestrova {

StartupSettings decideStartupSettings(const StoredSettings& stored, std::string_view systemLocaleName,
                                      bool ownAutostartEntry)
{
    StartupSettings out;
    out.settings.languageId = startupLanguageId(stored.languageId, systemLocaleName);
    // A kept id equals the stored one and needs no write. A missing one (-1) replaced by 1, say,
    // differs and is written.
    out.writeLanguageId = out.settings.languageId != stored.languageId;
    // A missing key (-1) and 0 both give 0.
    out.settings.autostart = stored.startup < 1 ? 0 : stored.startup;
    out.settings.feedback = stored.feedback;
    // A missing key reads as -1, which is not 0, so notifications stay on. The next line works the
    // same way.
    out.settings.notifications = stored.notifications != 0;
    out.settings.restoreSettings = stored.restoreSettings != 0;
    // Comes after the stored value is applied, so an entry that exists wins over Startup = 0.
    if (ownAutostartEntry) {
        out.settings.autostart = 1;
        out.writeStartupOn = true;
    }
    return out;
}

namespace {

// Positions may be negative (a screen left of the primary one), so a missing key reads as INT_MIN.
std::optional<LeftWindow> readWindowPlacement(const SettingsFile& file)
{
    const int x = file.readInt(kWindowXKey, INT_MIN);
    const int y = file.readInt(kWindowYKey, INT_MIN);
    const int width = file.readInt(kWindowWidthKey, 0);
    const int height = file.readInt(kWindowHeightKey, 0);
    // x = -1920 passes, as only INT_MIN means missing. Sizes default to 0, so one test rejects
    // both a missing size and a useless one.
    if (x == INT_MIN || y == INT_MIN || width <= 0 || height <= 0)
        return std::nullopt;
    return LeftWindow{{x, y, width, height}, file.readInt(kWindowMaximizedKey, 0) == 1};
}

} // namespace

ShellSettings::ShellSettings(SettingsFile file, AutostartEntry autostart, SettingsLog log, BackgroundSaver* saver)
    : file_(std::move(file)), autostart_(std::move(autostart)), log_(std::move(log)), saver_(saver)
{
}

bool ShellSettings::run(const std::string& key, std::function<bool(const SettingsLog&)> job)
{
    // Only this path returns the job's real result. With a saver, true means no more than that the
    // request was handed over.
    if (!saver_)
        return job(log_);
    // The job holds copies of what it needs: it may run after this object has gone.
    saver_->request(key, [job = std::move(job), log = log_](std::string&) {
        job(log);
        // Already logged by the job itself.
        return true;
    });
    return true;
}

const UserSettings& ShellSettings::loadAtStartup(std::string_view systemLocaleName)
{
    // What interrupted writes left, as the stores do when they load.
    removeLeftoverTemporaries(file_.path());
    if (autostart_.path())
        removeLeftoverTemporaries(*autostart_.path());
    StoredSettings stored;
    stored.languageId = file_.readInt(kLanguageIdKey);
    stored.startup = file_.readInt(kStartupKey);
    stored.feedback = file_.readInt(kFeedbackKey);
    stored.notifications = file_.readInt(kNotificationsKey);
    stored.restoreSettings = file_.readInt(kRestoreSettingsKey);
    const StartupSettings decided = decideStartupSettings(stored, systemLocaleName, autostart_.isOurs());
    settings_ = decided.settings;
    window_ = readWindowPlacement(file_);
    // settings_ is already set, so the values returned hold even if these writes fail.
    if (decided.writeLanguageId)
        write(kLanguageIdKey, settings_.languageId);
    if (decided.writeStartupOn)
        write(kStartupKey, 1);
    return settings_;
}

bool ShellSettings::setLanguage(int languageId)
{
    settings_.languageId = languageId;
    return write(kLanguageIdKey, languageId);
}

bool ShellSettings::setAutostart(int flag)
{
    settings_.autostart = flag == 1 ? 1 : 0;
    // Startup is written first, so the choice survives even when the entry cannot be changed.
    const bool written = write(kStartupKey, settings_.autostart);
    // writeAutostart() stands first because && would skip it after a failed Startup write; the
    // entry is changed either way.
    return writeAutostart() && written;
}

bool ShellSettings::writeAutostart()
{
    // Taken now and copied into the job, so a queued job carries out this choice even if settings_
    // changes before it runs.
    const bool on = settings_.autostart == 1;
    return run("autostart", [entry = autostart_, on](const SettingsLog& log) {
        std::string error;
        if (on ? entry.add(&error) : entry.remove(&error))
            return true;
        if (log)
            log(std::string(on ? "cannot turn autostart on: " : "cannot turn autostart off: ") + error);
        return false;
    });
}

bool ShellSettings::setFeedback(int flag)
{
    settings_.feedback = flag;
    return write(kFeedbackKey, flag == 1 ? 1 : 0);
}

bool ShellSettings::setRestoreSettings(bool on)
{
    settings_.restoreSettings = on;
    return write(kRestoreSettingsKey, on ? 1 : 0);
}

bool ShellSettings::setWindowPlacement(const LeftWindow& placement)
{
    // Before any placement is known window_ is empty and equals none, so the first one is always
    // written.
    if (window_ == placement)
        return true;
    window_ = placement;
    return run("window", [file = file_, p = placement](const SettingsLog& log) {
        // One writeInts() call for all the keys, so the file cannot end up with a new position
        // beside an old size.
        const std::pair<std::string_view, int> values[] = {
            {kWindowXKey, p.normal.x},          {kWindowYKey, p.normal.y},
            {kWindowWidthKey, p.normal.width},  {kWindowHeightKey, p.normal.height},
            {kWindowMaximizedKey, p.maximized ? 1 : 0}};
        std::string error;
        if (file.writeInts(values, &error))
            return true;
        if (log)
            log("cannot save the window's place: " + error);
        return false;
    });
}

bool ShellSettings::write(std::string_view key, int value)
{
    // The key is copied because the view may not outlive a queued job. Copying file_ copies only a
    // path: the job reads the file when it runs, so it does not bring back old values of other
    // keys.
    return run(std::string(key), [file = file_, key = std::string(key), value](const SettingsLog& log) {
        std::string error;
        if (file.writeInt(key, value, &error))
            return true;
        if (log)
            log("cannot save the setting " + key + ": " + error);
        return false;
    });
}

} // namespace kestrova
