#include "page/shortcut_window.h"

#include <array>

#include "macros/key_names.h"
#include "ui/in_window_hook.h"
#include "ui/modal_run.h"
#include "ui/resource_manager.h"

namespace kestrova {

namespace {

constexpr std::array<const char*, 4> kFlagNames{"check_flag_1", "check_flag_2", "check_flag_3", "check_flag_4"};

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
    for (std::size_t i = 0; i < kFlagNames.size(); ++i)
        pm.find<ui::CheckBox>(kFlagNames[i]).setChecked(flagOf(choice_, i), ui::Notify::No);
    key_ = pm.find<ui::Edit>("edit_key");
    key_.setReadOnly(true);
    if (ownHook_)
        ownHook_->watch(widget());
    showKey();
}

void CShortcutWnd::notify(const ui::Notification& n)
{
    if (n.kind == ControlEvent::Click) {
        if (n.sender == "btn_ok")
            close(kShortcutConfirmed);
        else if (n.sender == "btn_cancel" || n.sender == "btn_exit")
            close(kShortcutCancelled);
        else if (n.sender == "btn_key_enter")
            setKey(VK_RETURN);
    } else if (n.kind == ControlEvent::CheckClick) {
        for (std::size_t i = 0; i < kFlagNames.size(); ++i)
            if (n.sender == kFlagNames[i])
                flagOf(choice_, i) = n.on();
    } else if (n.sender == "edit_key" && n.kind == ControlEvent::SetFocus) {
        beginKeyCapture();
    } else if (n.sender == "edit_key" && n.kind == ControlEvent::KillFocus) {
        endKeyCapture();
    }
}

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
    for (std::size_t i = 0; i < kFlagNames.size(); ++i)
        paintManager().find<ui::CheckBox>(kFlagNames[i]).setChecked(flagOf(choice_, i), ui::Notify::No);
    showKey();
}

void CShortcutWnd::setKey(VirtualKey key)
{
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
