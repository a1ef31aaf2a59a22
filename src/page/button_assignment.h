#pragma once
// What picking an item of a button's assignment menu does to that button's binding: the rule
// that one button stays a left click, the shortcut and macro paths with their dialogs, and where
// the menu opens. The dialogs are callbacks, so the rules run and are tested without a window;
// they work on a copy of the record, so no lock is held while a dialog is open.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "macros/keyboard_layout.h"
#include "macros/virtual_keys.h"
#include "profiles/profile_ranges.h"
#include "protocol/profile_config.h"

namespace kestrova {

class MacroList;
class SharedProfiles;

// Buttons 1 to 12 open the menu; the one-left-click rule (keepsOneLeftClick) is the profiles'.
inline constexpr std::size_t kAssignableButtons = 12;

// What the shortcut dialog shows and returns.
struct ShortcutChoice {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool win = false;
    std::uint8_t key = 0; // key code (HID usage); 0 for none

    std::uint8_t modifiers() const;
    static ShortcutChoice from(std::uint8_t modifiers, std::uint8_t key);
    friend bool operator==(const ShortcutChoice&, const ShortcutChoice&) = default;
};

// A key event while the shortcut dialog captures the keyboard. A modifier key going down ticks
// its flag (a flag ticked before stays ticked), so that Ctrl+Shift+F5 typed is Ctrl+Shift+F5;
// any other key going down becomes the key (none when the key table does not know it); a key
// going up changes nothing.
ShortcutChoice withCapturedKey(ShortcutChoice choice, VirtualKey key, bool down, const KeyboardLayout& layout);

// What the select-macro dialog shows and returns.
struct MacroChoice {
    int selectedMacro = -1; // position in the macro list; -1 for none
    int playMode = 0;       // 0 to 2
    int repeatCount = 1;    // 1 to 255, used by mode 0

    friend bool operator==(const MacroChoice&, const MacroChoice&) = default;
};

// The modal windows an assignment may need; nothing returned means cancelled.
struct AssignmentDialogs {
    std::function<void()> refuseLastLeftClick; // the "one_click_text" message box
    std::function<std::optional<ShortcutChoice>(const ShortcutChoice& shown)> askShortcut;
    std::function<std::optional<MacroChoice>(const MacroChoice& shown)> askMacro;
};

enum class AssignmentOutcome {
    Unchanged, // refused or cancelled: nothing changed, nothing to send
    Kept,      // the function stays; the binding may have lost a stale shortcut key; nothing to send
    Assigned,  // store the binding, send it, refresh the button's label
};

struct Assignment {
    AssignmentOutcome outcome = AssignmentOutcome::Unchanged;
    ButtonBinding binding; // the button's binding afterwards
};

// Picking itemName for button (0-based, 0 to 17) of record. The caller writes binding back into
// the record's slot unless the outcome is Unchanged.
Assignment assignButtonFunction(const ProfileConfig& record, std::size_t button, std::string_view itemName,
                                const MacroList& macros, const AssignmentDialogs& dialogs);

// Picking itemName for button of the selected profile. The dialogs run on a copy, with no lock
// held; then only the button's own binding is written back, and only into the profile it came
// from, since a status packet may have changed other fields, or the selection, meanwhile. The
// copy with the new binding, for the page to show, when it was stored and is to be sent;
// nothing otherwise.
std::unique_ptr<ProfileConfig> assignOnSelectedProfile(SharedProfiles& profiles, std::size_t button,
                                                       std::string_view itemName, const MacroList& macros,
                                                       const AssignmentDialogs& dialogs);

// Where the assignment menu opens: x = window left + button right, y = window top + button top;
// when visibleItems rows of 22 pixels (and 4 of frame) would reach the screen's height, it
// moves up by that height less 25.
struct MenuPlace {
    int x = 0;
    int y = 0;
    bool movedUp = false;

    friend bool operator==(const MenuPlace&, const MenuPlace&) = default;
};
inline constexpr int kMenuItemHeight = 22;
MenuPlace buttonMenuPlace(int windowLeft, int windowTop, int buttonRight, int buttonTop, int visibleItems,
                          int screenHeight);

} // namespace kestrova
