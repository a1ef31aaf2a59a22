#pragma once
// The shortcut dialog: the modifier keys (Ctrl, Shift, Alt, Super) and the key of a button's
// keyboard shortcut. While the key field has the focus the keyboard is captured through the
// input hook: a pressed modifier ticks its box and the last other key pressed becomes the
// shortcut's key, but Enter confirms the dialog; the button beside the field sets Enter as the key. Without a hook module the
// dialog captures keys inside its own window. Modal, for one question.

#include <cstdint>
#include <memory>
#include <optional>

#include "macros/hook_library.h"
#include "macros/keyboard_layout.h"
#include "page/button_assignment.h"
#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova {

namespace ui {
class InWindowHook;
}

inline constexpr int kShortcutConfirmed = 1;
inline constexpr int kShortcutCancelled = 0;

class CShortcutWnd final : public ui::WindowImplBase {
public:
    // hook: the program's input hook; null for capture inside the dialog. layout names keys and
    // places them; both must outlive the dialog.
    CShortcutWnd(ui::ResourceManager& resources, ShortcutChoice shown, HookLibrary* hook, const KeyboardLayout& layout);
    ~CShortcutWnd() override;

    std::string_view windowClassName() const override { return "ShortcutWnd"; }
    QString skinFile() const override { return QStringLiteral("shortcut.xml"); }

    // The flags and the key as they stand.
    const ShortcutChoice& choice() const { return choice_; }

    // Runs the dialog modal to owner, centred on it: the choice when confirmed, nothing when
    // cancelled (or when its skin is missing, which is reported).
    static std::optional<ShortcutChoice> ask(ui::WindowImplBase& owner, const ShortcutChoice& shown, HookLibrary* hook,
                                             const KeyboardLayout& layout);

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;
    void onFinalMessage() override;
    void onHookEvent(const HookEvent& event);

private:
    void beginKeyCapture();
    void endKeyCapture();
    void setKey(VirtualKey key);
    void showKey();

    ShortcutChoice choice_;
    std::unique_ptr<ui::InWindowHook> ownHook_;
    HookLibrary* hook_;
    const KeyboardLayout& layout_;
    bool capturing_ = false;
    ui::Edit key_;
};

} // namespace kestrova
