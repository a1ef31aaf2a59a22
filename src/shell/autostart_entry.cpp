#include "shell/autostart_entry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "install_layout.h"
#include "platform/atomic_file.h"
#include "shell/ini_document.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDesktopEntryGroup = "Desktop Entry";
constexpr std::string_view kExecReserved = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";
// An autostart entry is a few hundred bytes; a huge file there is not ours.
constexpr std::uintmax_t kMaxEntryBytes = 64 * 1024;

std::optional<std::string> environment(const char* name)
{
    const char* v = std::getenv(name);
    if (!v || !*v)
        return std::nullopt;
    return std::string(v);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// The string-value escapes of desktop entry files.
std::string escapeStringValue(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescapeStringValue(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        switch (s[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default:
            // Not a string escape: it belongs to the Exec quoting, which is undone next.
            out += '\\';
            out += s[i];
        }
    }
    return out;
}

std::string undoublePercent(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == '%')
            ++i;
    }
    return out;
}

} // namespace

std::string autostartFileName() { return std::string(layout::kApplicationId) + ".desktop"; }

std::optional<fs::path> autostartEntryPath(const std::optional<std::string>& xdgConfigHome,
                                           const std::optional<std::string>& home)
{
    fs::path config;
    if (xdgConfigHome && fs::path(*xdgConfigHome).is_absolute())
        config = *xdgConfigHome;
    else if (home && !home->empty())
        config = fs::path(*home) / ".config";
    else
        return std::nullopt;
    return config / "autostart" / autostartFileName();
}

std::optional<fs::path> autostartEntryPath()
{
    return autostartEntryPath(environment("XDG_CONFIG_HOME"), environment("HOME"));
}

std::string quoteExecArgument(std::string_view argument)
{
    const bool quote = argument.empty() || argument.find_first_of(kExecReserved) != std::string_view::npos;
    std::string out;
    if (quote)
        out += '"';
    for (const char c : argument) {
        if (c == '%')
            out += '%';
        else if (quote && kEscapedInQuotes.find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    if (quote)
        out += '"';
    return out;
}

std::optional<std::vector<std::string>> splitExecValue(std::string_view value)
{
    const std::string exec = unescapeStringValue(value);
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const auto blank = [&](std::size_t at) { return exec[at] == ' ' || exec[at] == '\t' || exec[at] == '\n'; };
    while (i < exec.size()) {
        if (blank(i)) {
            ++i;
            continue;
        }
        std::string argument;
        if (exec[i] == '"') {
            ++i;
            bool closed = false;
            while (i < exec.size()) {
                if (exec[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (exec[i] == '\\' && i + 1 < exec.size())
                    ++i;
                argument += exec[i++];
            }
            if (!closed)
                return std::nullopt;
        } else {
            while (i < exec.size() && !blank(i))
                argument += exec[i++];
        }
        arguments.push_back(undoublePercent(argument));
    }
    return arguments;
}

std::string autostartEntryText(const fs::path& program)
{
    const std::string exec = quoteExecArgument(program.string()) + " " + std::string(kAutostartArgument);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + std::string(kAutostartEntryName) + "\n"
           "Exec=" + escapeStringValue(exec) + "\n"
           "Icon=" + std::string(layout::kApplicationId) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool isOwnAutostartEntry(std::string_view entryText, const fs::path& program)
{
    const IniDocument entry = IniDocument::parse(entryText);
    if (equalIgnoringCase(entry.value(kDesktopEntryGroup, "Hidden").value_or(""), "true"))
        return false;
    const std::optional<std::string> exec = entry.value(kDesktopEntryGroup, "Exec");
    if (!exec)
        return false;
    const std::optional<std::vector<std::string>> arguments = splitExecValue(*exec);
    return arguments && arguments->size() == 2 && equalIgnoringCase((*arguments)[0], program.string()) &&
           equalIgnoringCase((*arguments)[1], kAutostartArgument);
}

bool AutostartEntry::add(std::string* error) const
{
    if (!path_) {
        if (error)
            *error = "no autostart folder: neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    std::error_code ec;
    fs::create_directories(path_->parent_path(), ec);
    if (ec) {
        if (error)
            *error = "cannot create " + path_->parent_path().string() + ": " + ec.message();
        return false;
    }
    const std::string text = autostartEntryText(program_);
    return writeFileAtomically(*path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                               error);
}

bool AutostartEntry::remove(std::string* error) const
{
    if (!path_) {
        if (error)
            *error = "no autostart folder: neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    std::error_code ec;
    fs::remove(*path_, ec);
    if (ec) {
        if (error)
            *error = "cannot remove " + path_->string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool AutostartEntry::isOurs() const
{
    if (!path_)
        return false;
    const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(*path_, kMaxEntryBytes);
    if (!bytes)
        return false;
    return isOwnAutostartEntry(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                               program_);
}

} // namespace kestrova
