#pragma once
// The edits kestrova-ctl makes to the application rules, the same whether the rules are the
// running program's or the Data folder's file: one rule added by its id and a profile's name
// (which, compared without case, must name a profile), one removed by its place in the list.

#include <cstddef>
#include <string>
#include <vector>

#include "profiles/app_rules.h"

namespace kestrova {

enum class RuleEditFault {
    None,
    NoSuchProfile, // the name names no profile
    Refused,       // a match the rules cannot keep, or the list is full
    NoSuchRule,    // no rule at that place
};

struct RuleEdit {
    RuleEditFault fault = RuleEditFault::None;
    std::string message;
    explicit operator bool() const { return fault == RuleEditFault::None; }
};

// Adds (appId, the profile named profileName) at the end of rules; profiles are the names there are.
RuleEdit addAppRule(AppRules& rules, const std::vector<std::u16string>& profiles, const std::string& appId,
                    const std::string& profileName);
// Removes the rule at position (0-based).
RuleEdit removeAppRule(AppRules& rules, std::size_t position);

} // namespace kestrova
