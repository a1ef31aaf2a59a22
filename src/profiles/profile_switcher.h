#pragma once
// When the window in front selects a profile: a focus must hold still for a moment (a desktop
// that reports a thousand changes a second, or a quick alt-tab through windows, selects
// nothing on the way); the rules' profile is selected only when it differs from the selected
// one; nothing is selected while the user works in the program itself or one of its dialogs; a
// profile the user picked by hand holds until the focus settles on another application; over a
// connection that cannot be written nothing is selected, and the user is told why once.
// Times come from the caller, so that tests run on a virtual clock.

#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "profiles/app_rules.h"

namespace kestrova {

inline constexpr Milliseconds kFocusSettleTime{300};

// What the program is doing when a focus has held still.
struct SwitchState {
    std::optional<std::u16string> selectedProfile;
    std::vector<std::u16string> profiles;
    // A dialog of ours is open, or the user is in the program's window.
    bool paused = false;
    // The mouse's connection takes writes (the 4 kHz receivers do not).
    bool writable = true;
};

struct SwitchDecision {
    std::optional<std::u16string> select;
    // The rules asked for a profile that this connection cannot be given: say why (once).
    bool tellNotWritable = false;
    // The rules ask for another profile, but the one the user picked by hand holds.
    bool heldByHand = false;
    // Nothing could be decided yet (paused): look again then.
    std::optional<Milliseconds> retryAt;
};

class ProfileSwitcher {
public:
    // Windows whose id is ownAppId (the program's own) are not a focus change.
    explicit ProfileSwitcher(std::string ownAppId);

    // A report of the window in front at now. Returns when to call settle, or nothing when the
    // report changes nothing (the same window again, or one of the program's own).
    std::optional<Milliseconds> focusChanged(const FocusedWindow& window, Milliseconds now);
    SwitchDecision settle(const AppRules& rules, const SwitchState& state, Milliseconds now);
    // The user selected a profile by hand: it holds until the focus settles on another
    // application.
    void manualSelection();

    // The last window reported that was not one of the program's own.
    const std::optional<FocusedWindow>& focused() const { return focused_; }
    // The last window reported is one of the program's own.
    bool ownWindowInFront() const { return lastReport_ && isOwn(*lastReport_); }

private:
    bool isOwn(const FocusedWindow& window) const;

    std::string ownAppId_;
    std::optional<FocusedWindow> lastReport_;
    std::optional<FocusedWindow> focused_;
    std::optional<Milliseconds> settleAt_;
    // The application in front when the user picked a profile by hand.
    std::optional<FocusedWindow> heldFor_;
    bool notWritableTold_ = false;
};

} // namespace kestrova
