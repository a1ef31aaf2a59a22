/*
 * Lets the user build a shortcut from four modifier boxes and one key, working on a copy of the
 * caller's choice. While the key edit has the focus a hook reports key presses, which are posted
 * to the window and merged into the copy by onHookEvent. The boxes and the key text are then
 * refreshed from it, and ask returns the copy only when the dialog was confirmed.
 */
#include "page/shortcut_window.h"

#include "macros/key_names.h"
#include "page/shortcut_bindings.h"
#include "ui/in_window_hook.h"
#include "ui/modal_run.h"
#include "ui/resource_manager.h"

namespace kestrova {

namespace {

// The order must match kModifierBoxes. A reference is returned so that the same lookup serves for
// showing a flag and for setting it.
bool& flagOf(ShortcutChoice& choice, std::size_t index)
{
    switch (index) {
    case 0: return choice.ctrl;
    case 1: return choice.shift;
    case 2: return choice.alt;
    default: return choice.win;
    }
}

} // namespace

CShortcutWnd::CShortcutWnd(ui::ResourceManager& resources, ShortcutChoice shown, HookLibrary* hook,
                           const KeyboardLayout& layout)
    : WindowImplBase(resources), choice_(shown), hook_(hook), layout_(layout)
{
    // Without a hook from the caller the dialog makes and owns one, so hook_ is set from here on
    // and is used without a null check.
    if (!hook_) {
        ownHook_ = std::make_unique<ui::InWindowHook>(layout_);
        hook_ = ownHook_.get();
    }
}

CShortcutWnd::~CShortcutWnd()
{
    // The hook must not post to a window that is gone.
    hook_->removeHook();
}

std::optional<ShortcutChoice> CShortcutWnd::ask(ui::WindowImplBase& owner, const ShortcutChoice& shown,
                                                HookLibrary* hook, const KeyboardLayout& layout)
{
    CShortcutWnd dialog(owner.resources(), shown, hook, layout);
    if (ui::runModal(dialog, owner) != kShortcutConfirmed)
        return std::nullopt;
    return dialog.choice();
}

void CShortcutWnd::initWindow()
{
    ui::PaintManager& pm = paintManager();
    for (std::size_t i = 0; i < kModifierBoxes.size(); ++i)
        pm.find<ui::CheckBox>(kModifierBoxes[i]).setChecked(flagOf(choice_, i), ui::Notify::No);
    key_ = pm.find<ui::Edit>("edit_key");
    // Typing must not change the text directly; it comes from showKey alone.
    key_.setReadOnly(true);
    // The dialog's own hook needs the window's widget to watch, which a hook from the caller is
    // not given.
    if (ownHook_)
        ownHook_->watch(widget());
    showKey();
}

void CShortcutWnd::notify(const ui::Notification& n)
{
    const std::optional<ShortcutAction> action = shortcutAction(n.kind, n.sender);
    if (!action)
        return;
    switch (action->event) {
    case ShortcutEvent::Confirm: close(kShortcutConfirmed); break;
    case ShortcutEvent::Cancel: close(kShortcutCancelled); break;
    case ShortcutEvent::EnterAsKey: setKey(VK_RETURN); break;
    case ShortcutEvent::SetModifier: flagOf(choice_, static_cast<std::size_t>(action->number)) = n.on(); break;
    case ShortcutEvent::BeginKeyCapture: beginKeyCapture(); break;
    case ShortcutEvent::EndKeyCapture: endKeyCapture(); break;
    }
}

// Runs as a posted task, so the dialog may have closed since the key was pressed; such late events
// and those that are not keys are dropped. The release of Enter is dropped too and never reaches
// the choice.
void CShortcutWnd::onHookEvent(const HookEvent& event)
{
    const auto* key = std::get_if<HookKey>(&event);
    if (!key || isClosed())
        return;
    // Enter confirms the dialog as everywhere else; the Enter key itself has its own button.
    if (key->key == VK_RETURN) {
        if (key->down)
            close(kShortcutConfirmed);
        return;
    }
    choice_ = withCapturedKey(choice_, key->key, key->down, layout_);
    // The boxes follow the captured modifiers without a notification, so they do not come back
    // through notify as clicks.
    for (std::size_t i = 0; i < kModifierBoxes.size(); ++i)
        paintManager().find<ui::CheckBox>(kModifierBoxes[i]).setChecked(flagOf(choice_, i), ui::Notify::No);
    showKey();
}

void CShortcutWnd::setKey(VirtualKey key)
{
    // A key that has no usage is stored as 0; the modifiers stay as they are.
    choice_.key = VirtualKeyToUsage(key, layout_).value_or(0);
    showKey();
}

void CShortcutWnd::onFinalMessage() { endKeyCapture(); }

void CShortcutWnd::beginKeyCapture()
{
    // The hook may call from its own thread: the event comes to the window as a posted task.
    hook_->installHook([this](const HookEvent& event) { postTask([this, event] { onHookEvent(event); }); });
    hook_->enableHook(true);
    capturing_ = true;
}

void CShortcutWnd::endKeyCapture()
{
    // Both the loss of focus and the window's final message end up here, so the flag makes a
    // second call do nothing.
    if (!capturing_)
        return;
    hook_->removeHook();
    hook_->enableHook(false);
    capturing_ = false;
}

void CShortcutWnd::showKey()
{
    key_.setText(UsageToKeyName(choice_.key, layout_, resources()));
}

} // namespace kestrova
