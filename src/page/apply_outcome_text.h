#pragma once
// The page's message when an apply did not reach the mouse: one text key per reason.

#include <optional>
#include <string_view>

#include "protocol/job_results.h"

namespace kestrova {

inline constexpr std::string_view kApplyFailedTitleKey = "warning_title_text";

// Nothing when every group reached the mouse.
std::optional<std::string_view> applyFailureTextKey(const ApplyResult& result);

// The page applies after every edit; a mouse that keeps refusing would otherwise raise the same
// box for each one. A message is shown once per reason, and again only after an apply has
// reached the mouse or the reason has changed.
class ApplyFailureMessages {
public:
    // The text key to show for this result, if any.
    std::optional<std::string_view> next(const ApplyResult& result);

private:
    std::optional<std::string_view> shown_;
};

} // namespace kestrova
