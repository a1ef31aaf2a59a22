#include "profiles/profile_switcher.h"

#include <algorithm>

namespace kestrova {

namespace {

bool sameApplication(const FocusedWindow& a, const FocusedWindow& b)
{
    return a.appId == b.appId && a.instance == b.instance && a.executable == b.executable;
}

} // namespace

ProfileSwitcher::ProfileSwitcher(std::string ownAppId) : ownAppId_(std::move(ownAppId)) {}

// Compared as a rule would compare it, so that the X11 class ("kestrova") counts too.
bool ProfileSwitcher::isOwn(const FocusedWindow& window) const
{
    return !ownAppId_.empty() && matches(AppMatch{ownAppId_, "", ""}, window);
}

std::optional<Milliseconds> ProfileSwitcher::focusChanged(const FocusedWindow& reported, Milliseconds now)
{
    FocusedWindow window = cleanedWindow(reported);
    if (lastReport_ == window)
        return std::nullopt;
    lastReport_ = window;
    if (isOwn(window)) {
        // The user is in the program: what was about to be selected is not.
        settleAt_.reset();
        return std::nullopt;
    }
    focused_ = std::move(window);
    settleAt_ = now + kFocusSettleTime;
    return settleAt_;
}

SwitchDecision ProfileSwitcher::settle(const AppRules& rules, const SwitchState& state, Milliseconds now)
{
    SwitchDecision decision;
    if (!settleAt_ || !focused_)
        return decision;
    if (now < *settleAt_) {
        decision.retryAt = settleAt_;
        return decision;
    }
    if (state.paused) {
        settleAt_ = now + kFocusSettleTime;
        decision.retryAt = settleAt_;
        return decision;
    }
    settleAt_.reset();
    // Only another application that holds the focus ends a hand-picked profile's hold: a window
    // passed on the way, or the moment with nothing in front that window managers report
    // between two windows, does not.
    if (heldFor_ && !sameApplication(*heldFor_, *focused_))
        heldFor_.reset();
    const std::optional<std::u16string> wanted = rules.profileFor(*focused_);
    if (heldFor_) {
        decision.heldByHand = wanted && wanted != state.selectedProfile;
        return decision;
    }
    if (!wanted || wanted == state.selectedProfile)
        return decision;
    if (std::find(state.profiles.begin(), state.profiles.end(), *wanted) == state.profiles.end())
        return decision;
    if (!state.writable) {
        decision.tellNotWritable = !notWritableTold_;
        notWritableTold_ = true;
        return decision;
    }
    decision.select = wanted;
    return decision;
}

void ProfileSwitcher::manualSelection()
{
    if (focused_)
        heldFor_ = focused_;
    settleAt_.reset();
}

} // namespace kestrova
