#pragma once
// The user settings the shell keeps between runs (language, autostart, feedback, desktop
// notifications, restoring the mouse's settings): what a start makes of CONFIG.ini and of the autostart entry, and the writes each change makes. The
// windows only show the values and load the language file they name.

#include <functional>
#include <optional>
#include <string_view>

#include "common/background_saver.h"
#include "shell/autostart_entry.h"
#include "shell/settings_file.h"
#include "shell/ui_language.h"
#include "shell/window_placement.h"

namespace kestrova {

// The main window's copy of the settings.
struct UserSettings {
    int languageId = kLanguageEnglish;
    int autostart = 0;
    int feedback = kSettingMissing; // shown as checked, like every value but 0
    bool notifications = true;
    bool restoreSettings = true;
    bool operator==(const UserSettings&) const = default;
};

// CONFIG.ini's values as read (kSettingMissing where a key is missing).
struct StoredSettings {
    int languageId = kSettingMissing;
    int startup = kSettingMissing;
    int feedback = kSettingMissing;
    int notifications = kSettingMissing;
    int restoreSettings = kSettingMissing;
};

struct StartupSettings {
    UserSettings settings;
    bool writeLanguageId = false; // the id was chosen from the system's language
    bool writeStartupOn = false;  // the program's own autostart entry was found
    bool operator==(const StartupSettings&) const = default;
};

// The start-up rules: a stored language 1 to 4 is kept, anything else is chosen from the
// system's language and written back; a stored Startup below 1 reads as 0; Feedback is kept as
// read; Notifications = 0 turns notifications off, RestoreSettings = 0 the settings checks,
// anything else leaves them on; finding the
// program's own autostart entry turns autostart on and writes Startup = 1.
StartupSettings decideStartupSettings(const StoredSettings& stored, std::string_view systemLocaleName,
                                      bool ownAutostartEntry);

// Lines for the log about writes that failed.
using SettingsLog = std::function<void(std::string_view line)>;

class ShellSettings {
public:
    // With a saver, every write goes to it (the program's UI thread never writes a file); a
    // write that fails there is logged. Without one, writes happen at once.
    ShellSettings(SettingsFile file, AutostartEntry autostart, SettingsLog log = {}, BackgroundSaver* saver = nullptr);

    // Reads CONFIG.ini and the autostart entry once, at start-up, and makes the writes that
    // decideStartupSettings asks for. Load languageFile(current().languageId) after.
    const UserSettings& loadAtStartup(std::string_view systemLocaleName);

    const UserSettings& current() const { return settings_; }
    // Where the main window was left; nothing before the first time, or when a key is missing.
    const std::optional<LeftWindow>& windowPlacement() const { return window_; }

    // Each change is stored and written (or handed to the saver); false when a write made here
    // failed (and was logged).
    // The id is kept as given (an unknown id shows English) and written as lanId.
    bool setLanguage(int languageId);
    // 1: writes Startup = 1 and the autostart entry; anything else: Startup = 0 and removes
    // the entry. The flag kept is 1 or 0.
    bool setAutostart(int flag);
    // Keeps the flag as given and writes Feedback = 1 if it is 1, else 0.
    bool setFeedback(int flag);
    // Writes RestoreSettings = 1 or 0.
    bool setRestoreSettings(bool on);
    // Writes the window's keys when the placement differs from the one kept.
    bool setWindowPlacement(const LeftWindow& placement);

    const SettingsFile& file() const { return file_; }

private:
    bool write(std::string_view key, int value);
    bool writeAutostart();
    // Runs `job` now, or on the saver under `key`. job(log) logs its own failure.
    bool run(const std::string& key, std::function<bool(const SettingsLog&)> job);

    SettingsFile file_;
    AutostartEntry autostart_;
    SettingsLog log_;
    BackgroundSaver* saver_;
    UserSettings settings_;
    std::optional<LeftWindow> window_;
};

} // namespace kestrova
