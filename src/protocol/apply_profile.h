#pragma once
// Writing a record into the mouse: only the groups that differ from what the mouse was last
// given, unless a full apply is asked for.

#include <array>
#include <functional>
#include <span>

#include "protocol/profile_config.h"

namespace kestrova {

struct ChangeSet {
    bool dpi = false;
    bool lighting = false;
    bool polling = false;
    bool buttons = false;
    std::array<bool, kButtonCount> macros{};

    friend bool operator==(const ChangeSet&, const ChangeSet&) = default;
};

ChangeSet detectChanges(const ProfileConfig& selected, const ProfileConfig& lastApplied, bool fullApply);

// Takes one report; the result is the transport's truth value.
using ReportWriter = std::function<bool(std::span<const std::uint8_t> report)>;

// Sends the prologue and the changed groups in the order the mouse expects. Results of the
// writes are not looked at: a failed report does not stop the ones after it.
void applyProfile(const ProfileConfig& selected, const ProfileConfig& lastApplied, bool fullApply,
                  const ReportWriter& writeReport);

} // namespace kestrova
