#pragma once
// Starting with the session: a per-user XDG autostart entry named after the application id
// (org.kestrova.Kestrova.desktop) in the user's autostart folder, whose Exec line is the program's path followed by "-auto". At start-up the
// program recognises its own entry (same path, ignoring ASCII case, and "-auto"); an entry that
// points at another copy is left as it is.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

inline constexpr std::string_view kAutostartArgument = "-auto";
inline constexpr std::string_view kAutostartEntryName = "Kestrova gaming mouse";

// The entry's file name: the application id + ".desktop".
std::string autostartFileName();

// $XDG_CONFIG_HOME/autostart/<autostartFileName> when XDG_CONFIG_HOME is an absolute path (a
// relative one is invalid and ignored), else $HOME/.config/autostart/<autostartFileName>; nothing
// when neither is known.
std::optional<std::filesystem::path> autostartEntryPath(const std::optional<std::string>& xdgConfigHome,
                                                        const std::optional<std::string>& home);
// The same from the environment.
std::optional<std::filesystem::path> autostartEntryPath();

// One argument of an Exec line: in double quotes (with '"', '`', '$' and '\' escaped) when it
// holds a character the Exec syntax reserves, and with '%' doubled.
std::string quoteExecArgument(std::string_view argument);
// The arguments of an Exec value as read from the file: string escapes ("\s", "\n", "\t",
// "\r", "\\") undone first, then the quoting and "%%". Nothing when a quote is not closed.
std::optional<std::vector<std::string>> splitExecValue(std::string_view value);

// The whole entry that starts `program` with "-auto".
std::string autostartEntryText(const std::filesystem::path& program);
// True when the entry's Exec runs `program` (compared ignoring ASCII case) with the single
// argument "-auto" (likewise), and the entry is not marked Hidden=true (the desktop's own way
// of switching an entry off).
bool isOwnAutostartEntry(std::string_view entryText, const std::filesystem::path& program);

class AutostartEntry {
public:
    // entryPath is where the entry lives (nothing: autostart cannot be set up at all).
    AutostartEntry(std::optional<std::filesystem::path> entryPath, std::filesystem::path program)
        : path_(std::move(entryPath)), program_(std::move(program))
    {
    }

    const std::optional<std::filesystem::path>& path() const { return path_; }
    const std::filesystem::path& program() const { return program_; }

    // Writes the entry atomically, creating the autostart folder when missing.
    bool add(std::string* error = nullptr) const;
    // Removes the entry, whoever's it is; true when none is left (also when there was none).
    bool remove(std::string* error = nullptr) const;
    // True when the entry exists and is this program's own (isOwnAutostartEntry).
    bool isOurs() const;

private:
    std::optional<std::filesystem::path> path_;
    std::filesystem::path program_;
};

} // namespace kestrova
