#include "profiles/app_rules.h"

#include <algorithm>

namespace kestrova {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool hasControl(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); });
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

bool endsWith(std::string_view s, std::string_view end)
{
    return s.size() > end.size() && s.substr(s.size() - end.size()) == end;
}

// The forms of a reverse-DNS id ("org.gnome.terminal") that programs use elsewhere: its last
// component ("terminal") and the last two joined ("gnome-terminal").
std::vector<std::string> shortForms(const std::string& id)
{
    const std::size_t dot = id.rfind('.');
    if (dot == std::string::npos || dot + 1 == id.size())
        return {};
    std::vector<std::string> forms{id.substr(dot + 1)};
    const std::size_t before = dot == 0 ? std::string::npos : id.rfind('.', dot - 1);
    const std::size_t start = before == std::string::npos ? 0 : before + 1;
    if (dot > start)
        forms.push_back(id.substr(start, dot - start) + "-" + forms.front());
    return forms;
}

bool contains(const std::vector<std::string>& forms, const std::string& id)
{
    return std::find(forms.begin(), forms.end(), id) != forms.end();
}

// One side is shortened at a time, so that two reverse-DNS ids that merely end alike
// ("org.kde.terminal", "org.gnome.Terminal") stay apart.
bool sameApplication(const std::string& ruleId, std::string_view windowId)
{
    if (windowId.empty())
        return false;
    const std::string w = normalisedAppId(windowId);
    return ruleId == w || contains(shortForms(ruleId), w) || contains(shortForms(w), ruleId);
}

std::string_view fileName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// '*' and '?' over bytes, case ignored for ASCII; one pass with one back-track point, so that no
// pattern costs more than length times length.
bool globMatches(std::string_view pattern, std::string_view text)
{
    std::size_t p = 0, t = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(text[t]))) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Cut to at most max bytes without splitting a UTF-8 character.
void cutUtf8(std::string& s, std::size_t max)
{
    if (s.size() <= max)
        return;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    s.resize(end);
}

std::string cleaned(std::string_view s, std::size_t max)
{
    std::string out;
    out.reserve(std::min(s.size(), max + 4));
    for (char c : s) {
        if (!isControl(static_cast<unsigned char>(c)))
            out.push_back(c);
        if (out.size() > max)
            break;
    }
    cutUtf8(out, max);
    return out;
}

} // namespace

std::string normalisedAppId(std::string_view id)
{
    std::string n = lowered(id);
    if (endsWith(n, ".desktop"))
        n.resize(n.size() - 8);
    for (std::string_view suffix : {"-server", "-bin", "-wrapper", "-wrapped"}) {
        if (endsWith(n, suffix)) {
            n.resize(n.size() - suffix.size());
            break;
        }
    }
    std::replace(n.begin(), n.end(), '_', '-');
    std::replace(n.begin(), n.end(), ' ', '-');
    return n;
}

std::string matchProblem(const AppMatch& match)
{
    if (match.appId.empty() && match.executable.empty() && match.titlePattern.empty())
        return "a rule needs an application id, a program or a title pattern";
    if (hasControl(match.appId) || hasControl(match.executable) || hasControl(match.titlePattern))
        return "a rule cannot hold control characters";
    if (match.appId.size() > kMaxAppIdLength || match.executable.size() > kMaxAppIdLength)
        return "an application id or program name is longer than " + std::to_string(kMaxAppIdLength) + " bytes";
    if (match.titlePattern.size() > kMaxTitleLength)
        return "a title pattern is longer than " + std::to_string(kMaxTitleLength) + " bytes";
    return {};
}

FocusedWindow cleanedWindow(FocusedWindow window)
{
    window.appId = cleaned(window.appId, kMaxAppIdLength);
    window.instance = cleaned(window.instance, kMaxAppIdLength);
    window.executable = cleaned(window.executable, kMaxAppIdLength);
    window.title = cleaned(window.title, kMaxTitleLength);
    return window;
}

bool matches(const AppMatch& match, const FocusedWindow& window)
{
    if (!match.appId.empty()) {
        const std::string id = normalisedAppId(match.appId);
        if (!sameApplication(id, window.appId) && !sameApplication(id, window.instance))
            return false;
    }
    if (!match.executable.empty() && lowered(fileName(match.executable)) != lowered(fileName(window.executable)))
        return false;
    return match.titlePattern.empty() || globMatches(match.titlePattern, window.title);
}

std::string AppRules::add(AppRule rule)
{
    if (std::string problem = matchProblem(rule.match); !problem.empty())
        return problem;
    if (rule.profile.empty())
        return "a rule needs a profile";
    if (rules_.size() >= kMaxAppRules)
        return "there are " + std::to_string(kMaxAppRules) + " rules already";
    rules_.push_back(std::move(rule));
    return {};
}

bool AppRules::remove(std::size_t position)
{
    if (position >= rules_.size())
        return false;
    rules_.erase(rules_.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

bool AppRules::move(std::size_t from, std::size_t to)
{
    if (from >= rules_.size() || to >= rules_.size())
        return false;
    AppRule rule = std::move(rules_[from]);
    rules_.erase(rules_.begin() + static_cast<std::ptrdiff_t>(from));
    rules_.insert(rules_.begin() + static_cast<std::ptrdiff_t>(to), std::move(rule));
    return true;
}

std::optional<std::size_t> AppRules::firstMatch(const FocusedWindow& window) const
{
    for (std::size_t i = 0; i < rules_.size(); ++i)
        if (!rules_[i].broken && matches(rules_[i].match, window))
            return i;
    return std::nullopt;
}

std::optional<std::u16string> AppRules::profileFor(const FocusedWindow& window) const
{
    if (const auto rule = firstMatch(window))
        return rules_[*rule].profile;
    if (default_.broken)
        return std::nullopt;
    return default_.profile;
}

bool AppRules::profileRenamed(std::u16string_view from, std::u16string_view to)
{
    bool changed = false;
    for (AppRule& rule : rules_) {
        if (rule.profile == from) {
            rule.profile = std::u16string(to);
            rule.broken = false;
            changed = true;
        }
    }
    if (default_.profile == from) {
        default_.profile = std::u16string(to);
        default_.broken = false;
        changed = true;
    }
    return changed;
}

bool AppRules::profileDeleted(std::u16string_view name)
{
    bool changed = false;
    for (AppRule& rule : rules_) {
        if (rule.profile == name && !rule.broken) {
            rule.broken = true;
            changed = true;
        }
    }
    if (default_.profile == name && !default_.broken) {
        default_.broken = true;
        changed = true;
    }
    return changed;
}

bool AppRules::checkProfiles(const std::vector<std::u16string>& names)
{
    const auto missing = [&](const std::u16string& name) {
        return std::find(names.begin(), names.end(), name) == names.end();
    };
    bool changed = false;
    for (AppRule& rule : rules_) {
        if (!rule.broken && missing(rule.profile)) {
            rule.broken = true;
            changed = true;
        }
    }
    if (default_.profile && !default_.broken && missing(*default_.profile)) {
        default_.broken = true;
        changed = true;
    }
    return changed;
}

} // namespace kestrova
