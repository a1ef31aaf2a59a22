/*
 * Decides what a menu pick does to one button's binding and carries it into the selected profile.
 * assignOnSelectedProfile copies the selected record under the lock, releases it, lets
 * assignButtonFunction choose between refusal, the shortcut path, the macro path and a plain
 * function, then takes the lock again to store the result. The helpers work on copies of the
 * binding, so nothing reaches the stored record before that last step. The rest turns captured
 * keys and modifier bits into a ShortcutChoice and places the menu.
 */
#include "page/button_assignment.h"

#include <algorithm>

#include "macros/key_names.h"
#include "macros/macro_list.h"
#include "page/macro_bindings_sync.h"
#include "page/select_macro_rules.h"
#include "profiles/shared_profiles.h"
#include "protocol/button_functions.h"

namespace kestrova {

namespace {

constexpr int kMenuFrameHeight = 4;
constexpr int kMenuMoveUpOverlap = 25;

Assignment assigned(ButtonBinding binding, std::uint8_t code)
{
    binding.functionCode = code;
    return {AssignmentOutcome::Assigned, binding};
}

Assignment assignShortcut(ButtonBinding binding, const AssignmentDialogs& dialogs)
{
    // A key left from an earlier shortcut is dropped unless the button is a shortcut now; the
    // modifier bits stay and are shown.
    if (binding.functionCode != kFunctionShortcut) {
        binding.shortcutKey = 0;
        binding.reserved4 = {};
    }
    // A missing callback counts as a cancelled dialog. Cancelling returns Kept rather than
    // Unchanged, so the caller still stores the binding with its stale key cleared.
    const std::optional<ShortcutChoice> chosen =
        dialogs.askShortcut ? dialogs.askShortcut(ShortcutChoice::from(binding.shortcutModifiers, binding.shortcutKey))
                            : std::nullopt;
    if (!chosen)
        return {AssignmentOutcome::Kept, binding};
    binding.shortcutKey = chosen->key;
    binding.shortcutModifiers = chosen->modifiers();
    // Confirming with neither key nor modifier leaves the function code alone; modifiers without a
    // key, such as Ctrl by itself, do make a shortcut.
    if (binding.shortcutKey == 0 && binding.shortcutModifiers == 0)
        return {AssignmentOutcome::Kept, binding};
    return assigned(binding, kFunctionShortcut);
}

Assignment assignMacro(const ButtonBinding& binding, const MacroList& macros, const AssignmentDialogs& dialogs)
{
    MacroChoice shown;
    if (binding.functionCode == kFunctionMacro)
        shown = {binding.macroListIndex, static_cast<int>(binding.macroMode), static_cast<int>(binding.macroRepeat)};
    const std::optional<MacroChoice> chosen = dialogs.askMacro ? dialogs.askMacro(shown) : std::nullopt;
    // The sign is tested before the cast, since -1 (no macro picked) would become a huge unsigned
    // index. The upper test also covers an empty list, where every index is refused.
    if (!chosen || chosen->selectedMacro < 0 || static_cast<std::size_t>(chosen->selectedMacro) >= macros.size())
        return {AssignmentOutcome::Unchanged, binding};
    ButtonBinding changed = binding;
    // Mode and repeat count are held in range before they go into the unsigned fields; a mode of
    // -1 becomes 0 instead of wrapping.
    changed.macroMode = static_cast<std::uint32_t>(std::clamp(chosen->playMode, 0, kLastPlayMode));
    changed.macroRepeat = static_cast<std::uint32_t>(std::clamp(chosen->repeatCount, kMinRepeatCount, kMaxRepeatCount));
    changed.macroListIndex = chosen->selectedMacro;
    copyMacroInto(changed, macros.macro(static_cast<std::size_t>(chosen->selectedMacro)));
    return assigned(changed, kFunctionMacro);
}

} // namespace

ShortcutChoice withCapturedKey(ShortcutChoice choice, VirtualKey key, bool down, const KeyboardLayout& layout)
{
    if (!down)
        return choice;
    switch (key) {
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: choice.ctrl = true; return choice;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: choice.shift = true; return choice;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: choice.alt = true; return choice;
    case VK_LWIN:
    case VK_RWIN: choice.win = true; return choice;
    default: break;
    }
    choice.key = VirtualKeyToUsage(key, layout).value_or(0);
    return choice;
}

std::uint8_t ShortcutChoice::modifiers() const
{
    return static_cast<std::uint8_t>((ctrl ? kModifierCtrl : 0) | (shift ? kModifierShift : 0) |
                                     (alt ? kModifierAlt : 0) | (win ? kModifierWin : 0));
}

ShortcutChoice ShortcutChoice::from(std::uint8_t modifiers, std::uint8_t key)
{
    return {(modifiers & kModifierCtrl) != 0, (modifiers & kModifierShift) != 0, (modifiers & kModifierAlt) != 0,
            (modifiers & kModifierWin) != 0, key};
}

Assignment assignButtonFunction(const ProfileConfig& record, std::size_t button, std::string_view itemName,
                                const MacroList& macros, const AssignmentDialogs& dialogs)
{
    if (button >= kButtonSlots)
        return {AssignmentOutcome::Unchanged, {}};
    const ButtonBinding& binding = record.buttons[button];
    const std::uint8_t code = menuItemFunctionCode(itemName);
    // Tested with the new code before a dialog opens, so the user is not asked for keys or a macro
    // that would then be refused.
    if (!keepsOneLeftClick(record, button, code)) {
        if (dialogs.refuseLastLeftClick)
            dialogs.refuseLastLeftClick();
        return {AssignmentOutcome::Unchanged, binding};
    }
    if (code == kFunctionShortcut)
        return assignShortcut(binding, dialogs);
    if (code == kFunctionMacro)
        return assignMacro(binding, macros, dialogs);
    return assigned(binding, code);
}

std::unique_ptr<ProfileConfig> assignOnSelectedProfile(SharedProfiles& profiles, std::size_t button,
                                                       std::string_view itemName, const MacroList& macros,
                                                       const AssignmentDialogs& dialogs)
{
    struct Selected {
        std::uint32_t index;
        std::unique_ptr<ProfileConfig> record;
    };
    // The lock is held just long enough to copy the record; the index is kept to recognise the
    // profile later.
    std::optional<Selected> selected = profiles.withLock([](ProfileStore& store, ProfileConfig&) -> std::optional<Selected> {
        if (store.profileCount() == 0)
            return std::nullopt;
        return Selected{store.selectedProfile(), std::make_unique<ProfileConfig>(store.selectedRecord())};
    });
    if (!selected)
        return nullptr;
    const Assignment assignment = assignButtonFunction(*selected->record, button, itemName, macros, dialogs);
    if (assignment.outcome == AssignmentOutcome::Unchanged)
        return nullptr;
    const bool stored = profiles.withLock([&](ProfileStore& store, ProfileConfig&) {
        // The selection may have moved while a dialog was open; writing then would put the binding
        // into another profile.
        if (store.profileCount() == 0 || store.selectedProfile() != selected->index)
            return false;
        store.selectedRecord().buttons[button] = assignment.binding;
        return true;
    });
    // A Kept binding has been stored by now, but yields nullptr because there is nothing to send.
    if (!stored || assignment.outcome != AssignmentOutcome::Assigned)
        return nullptr;
    selected->record->buttons[button] = assignment.binding;
    return std::move(selected->record);
}

MenuPlace buttonMenuPlace(int windowLeft, int windowTop, int buttonRight, int buttonTop, int visibleItems,
                          int screenHeight)
{
    const int menuHeight = visibleItems * kMenuItemHeight + kMenuFrameHeight;
    MenuPlace place{windowLeft + buttonRight, windowTop + buttonTop, false};
    // With 10 items the height is 10 * 22 + 4 = 224. A button at y 900 on a screen 1080 high gives
    // 1124, so the menu moves to 900 - 224 + 25 = 701. Reaching the screen height exactly also
    // moves it.
    if (place.y + menuHeight >= screenHeight) {
        place.y = windowTop + buttonTop - menuHeight + kMenuMoveUpOverlap;
        place.movedUp = true;
    }
    return place;
}

} // namespace kestrova
