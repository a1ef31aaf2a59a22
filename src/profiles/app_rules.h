#pragma once
// The rules that pick a profile by the application in front: an ordered list of (application
// match, profile name), the first that matches wins, and a default for every other window
// ("keep the current profile", or a profile). Profiles are named, so a rule follows a renamed
// profile and is marked broken when its profile is deleted; a broken rule matches nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/focus_source.h"

namespace kestrova {

inline constexpr std::size_t kMaxAppRules = 1000;
// Longer ids, executables and patterns are refused; longer window titles are cut.
inline constexpr std::size_t kMaxAppIdLength = 255;
inline constexpr std::size_t kMaxTitleLength = 1024;

struct AppMatch {
    // Compared through normalisedAppId: case, ".desktop", the reverse-DNS prefix and the
    // helper suffixes X11 and Wayland disagree on are ignored. Empty: any application.
    std::string appId;
    // The program's file name, case ignored; empty: any.
    std::string executable;
    // '*' any run of characters, '?' one, case ignored; empty: any title.
    std::string titlePattern;

    bool operator==(const AppMatch&) const = default;
};

struct AppRule {
    AppMatch match;
    std::u16string profile;
    // Its profile was deleted: the rule stays for the user to see and mend, and matches nothing.
    bool broken = false;

    bool operator==(const AppRule&) const = default;
};

// What to do for a window no rule matches: keep the current profile, or select one.
struct DefaultProfile {
    std::optional<std::u16string> profile;
    bool broken = false;

    bool operator==(const DefaultProfile&) const = default;
};

// The id in its one comparable form: lower case, without ".desktop" and without the helper
// suffixes ("-server", "-bin", "-wrapper", "-wrapped"); '_' and ' ' read as '-'.
std::string normalisedAppId(std::string_view id);

// Why a match cannot be stored (empty: it can): control characters, over-long fields, or a
// match with nothing in it.
std::string matchProblem(const AppMatch& match);

// The window's text as the rules see it: control characters dropped, cut to its limit without
// splitting a UTF-8 character. Sources that are not ours (the D-Bus method) go through it.
FocusedWindow cleanedWindow(FocusedWindow window);

bool matches(const AppMatch& match, const FocusedWindow& window);

class AppRules {
public:
    const std::vector<AppRule>& rules() const { return rules_; }
    const DefaultProfile& defaultProfile() const { return default_; }

    // Empty when done, else why not (a bad match, the list full, no profile named).
    std::string add(AppRule rule);
    // At position (0-based); false outside the list.
    bool remove(std::size_t position);
    // Moves the rule at `from` to `to`; false when either is outside the list.
    bool move(std::size_t from, std::size_t to);
    void setDefault(DefaultProfile profile) { default_ = std::move(profile); }

    // The first rule that is not broken and matches, or nothing.
    std::optional<std::size_t> firstMatch(const FocusedWindow& window) const;
    // The profile for window: its rule's, or the default's; nothing means keep the current one.
    std::optional<std::u16string> profileFor(const FocusedWindow& window) const;

    // A profile was renamed (every rule and the default follow) or deleted (theirs are broken).
    // True when something changed.
    bool profileRenamed(std::u16string_view from, std::u16string_view to);
    bool profileDeleted(std::u16string_view name);
    // Marks broken what names none of the profiles (a store edited while the rules were not
    // looking). True when something changed.
    bool checkProfiles(const std::vector<std::u16string>& names);

    bool operator==(const AppRules&) const = default;

private:
    std::vector<AppRule> rules_;
    DefaultProfile default_;
};

} // namespace kestrova
