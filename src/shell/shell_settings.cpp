#include "shell/shell_settings.h"

#include <string>

namespace kestrova {

StartupSettings decideStartupSettings(const StoredSettings& stored, std::string_view systemLocaleName,
                                      bool ownAutostartEntry)
{
    StartupSettings out;
    out.settings.languageId = startupLanguageId(stored.languageId, systemLocaleName);
    out.writeLanguageId = out.settings.languageId != stored.languageId;
    out.settings.autostart = stored.startup < 1 ? 0 : stored.startup;
    out.settings.feedback = stored.feedback;
    out.settings.notifications = stored.notifications != 0;
    if (ownAutostartEntry) {
        out.settings.autostart = 1;
        out.writeStartupOn = true;
    }
    return out;
}

ShellSettings::ShellSettings(SettingsFile file, AutostartEntry autostart, SettingsLog log)
    : file_(std::move(file)), autostart_(std::move(autostart)), log_(std::move(log))
{
}

const UserSettings& ShellSettings::loadAtStartup(std::string_view systemLocaleName)
{
    StoredSettings stored;
    stored.languageId = file_.readInt(kLanguageIdKey);
    stored.startup = file_.readInt(kStartupKey);
    stored.feedback = file_.readInt(kFeedbackKey);
    stored.notifications = file_.readInt(kNotificationsKey);
    const StartupSettings decided = decideStartupSettings(stored, systemLocaleName, autostart_.isOurs());
    settings_ = decided.settings;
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
    bool ok = write(kStartupKey, settings_.autostart);
    std::string error;
    if (settings_.autostart == 1) {
        if (!autostart_.add(&error)) {
            report("cannot turn autostart on: " + error);
            ok = false;
        }
    } else if (!autostart_.remove(&error)) {
        report("cannot turn autostart off: " + error);
        ok = false;
    }
    return ok;
}

bool ShellSettings::setFeedback(int flag)
{
    settings_.feedback = flag;
    return write(kFeedbackKey, flag == 1 ? 1 : 0);
}

bool ShellSettings::write(std::string_view key, int value)
{
    std::string error;
    if (file_.writeInt(key, value, &error))
        return true;
    report("cannot save the setting " + std::string(key) + ": " + error);
    return false;
}

void ShellSettings::report(std::string_view line) const
{
    if (log_)
        log_(line);
}

} // namespace kestrova
