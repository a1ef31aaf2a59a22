#include "profiles/app_rule_edits.h"

#include "common/unique_name.h"
#include "protocol/byte_io.h"

namespace kestrova {

RuleEdit addAppRule(AppRules& rules, const std::vector<std::u16string>& profiles, const std::string& appId,
                    const std::string& profileName)
{
    const std::u16string wanted = utf8ToUtf16(profileName);
    const std::u16string* profile = nullptr;
    for (const std::u16string& name : profiles)
        if (!profile && sameNameIgnoringCase(name, wanted))
            profile = &name;
    if (!profile)
        return {RuleEditFault::NoSuchProfile, "there is no profile named " + profileName};
    // Stored under the profile's own spelling, which renames and deletes compare with.
    if (std::string refused = rules.add({{appId, "", ""}, *profile, false}); !refused.empty())
        return {RuleEditFault::Refused, std::move(refused)};
    return {};
}

RuleEdit removeAppRule(AppRules& rules, std::size_t position)
{
    if (!rules.remove(position))
        return {RuleEditFault::NoSuchRule, "there is no rule " + std::to_string(position + 1) +
                                               " (rules list numbers them from 1)"};
    return {};
}

} // namespace kestrova
