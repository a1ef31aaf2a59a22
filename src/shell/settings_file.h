#pragma once
// CONFIG.ini in the Data folder: section "SETTING" with the integer keys "lanId", "Startup",
// "Feedback" and "Notifications". Every write re-reads the file and replaces it atomically, so a crash, a full disk
// or a file edited by hand never costs the settings that were not being written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kestrova {

inline constexpr std::string_view kSettingsFileName = "CONFIG.ini";
inline constexpr std::string_view kSettingsSection = "SETTING";
inline constexpr std::string_view kLanguageIdKey = "lanId";
inline constexpr std::string_view kStartupKey = "Startup";
inline constexpr std::string_view kFeedbackKey = "Feedback";
// 0 turns the desktop notifications off; any other value or none leaves them on.
inline constexpr std::string_view kNotificationsKey = "Notifications";
// 0 turns off the settings checks after a wake-up or a reconnect; any other value or none leaves
// them on.
inline constexpr std::string_view kRestoreSettingsKey = "RestoreSettings";

// Where the main window was left: its place and size when not maximised, and 1 when it was
// maximised.
inline constexpr std::string_view kWindowXKey = "WindowX";
inline constexpr std::string_view kWindowYKey = "WindowY";
inline constexpr std::string_view kWindowWidthKey = "WindowWidth";
inline constexpr std::string_view kWindowHeightKey = "WindowHeight";
inline constexpr std::string_view kWindowMaximizedKey = "WindowMaximized";

// What every key reads as when the file or the key is missing.
inline constexpr int kSettingMissing = -1;

class IniDocument;

// Every read of CONFIG.ini goes through here, with one size limit.
inline constexpr std::uintmax_t kMaxSettingsBytes = 1 << 20;

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
    static SettingsFile inDataFolder(const std::filesystem::path& dataFolder)
    {
        return SettingsFile(dataFolder / kSettingsFileName);
    }

    const std::filesystem::path& path() const { return path_; }

    // The value of a key of section SETTING as it is written; nothing when the file, the key or
    // its value is missing, or the file cannot be read.
    std::optional<std::string> readText(std::string_view key) const;

    // The key of section SETTING (see readIniInt); defaultValue when the file is missing or
    // cannot be read.
    int readInt(std::string_view key, int defaultValue = kSettingMissing) const;

    // Writes key = value ("%d") in section SETTING and keeps every other line. A file that is
    // there but cannot be read is not overwritten, since that would lose what it holds. On
    // failure the file is as it was and error (when given) says why.
    bool writeInt(std::string_view key, int value, std::string* error = nullptr) const;
    // Writes several keys in one replacement of the file, the same way.
    bool writeInts(std::span<const std::pair<std::string_view, int>> values, std::string* error = nullptr) const;

private:
    std::filesystem::path path_;
};

} // namespace kestrova
