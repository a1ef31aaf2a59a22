#pragma once
// The macro editor window: the macro list, the actions of the current macro with recording,
// the insert buttons, the action edit panel and the macro files. The editor logic does the work
// (macro_editor.h); this class binds it to the skin's controls. Modal, for one run; hook events
// reach it on the module's thread and are posted to the window first.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "macros/macro_editor.h"
#include "ui/controls.h"
#include "ui/list_control.h"
#include "ui/window_impl_base.h"

namespace kestrova {

inline constexpr char kMacroEditorSkin[] = "MS/MS_5/ms_5_macropage.xml";
inline constexpr char kActionRowTemplate[] = "keylistitem.xml";
inline constexpr std::string_view kMacroFileFilterName = "Macro File";
inline constexpr std::string_view kMacroFilePatterns = "*.macro;*.MACRO";

enum class MacroFileDialog { Import, Export };

// The modal parts, replaceable so that tests can answer them.
struct MacroEditorDialogs {
    // A message box; true for OK.
    std::function<bool(std::string_view titleKey, std::string_view textKey)> ask;
    // The macro file to read or write; nothing when cancelled.
    std::function<std::optional<std::filesystem::path>(MacroFileDialog kind)> chooseFile;
};

// Message boxes and Qt's file dialogs (starting in dataFolder) owned by window.
MacroEditorDialogs defaultMacroEditorDialogs(ui::WindowImplBase& window, std::filesystem::path dataFolder);

// What the page hands the editor for one run.
struct MacroEditorSetup {
    MacroList& macros;
    HookLibrary& hook;
    Clock& clock;
    const KeyboardLayout& layout;
    RecorderMemory& memory;
    // No global hook: keys and clicks are taken from the editor window itself.
    bool hookSeesOnlyOwnWindows = false;
    std::filesystem::path dataFolder;
};

class CMS_5_Macro final : public ui::WindowImplBase, public MacroEditorView {
public:
    CMS_5_Macro(ui::ResourceManager& resources, MacroEditorSetup setup);
    ~CMS_5_Macro() override;

    std::string_view windowClassName() const override { return "MS_5_Macro"; }
    QString skinFile() const override { return QString::fromLatin1(kMacroEditorSkin); }

    // Replaces the message boxes and file dialogs (before create).
    void setDialogs(MacroEditorDialogs dialogs) { dialogs_ = std::move(dialogs); }
    // Null before create.
    MacroEditor* editor() { return editor_.get(); }

    // Creates the window modal to owner, centred on it, and runs it until it closes.
    static void run(ui::WindowImplBase& owner, MacroEditorSetup setup);

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;
    void onHookEvent(const HookEvent& event);
    // Whether a hook event is input to the editor itself, which a recording leaves out.
    bool isOwnInput(const HookEvent& event) const;

private:
    void holdDefaultDelay();
    void filterTyping(const ui::Notification& n);
    void showInsertMouseTab(bool mouseEvents);
    int editNumber(const ui::Edit& edit) const;
    void importFile();
    void exportFile();
    void fillRow(ui::ListRow row, const ActionRow& content);

    // MacroEditorView
    void setMacroRows(const std::vector<std::u16string>& names) override;
    void appendMacroRow(const std::u16string& name) override;
    void removeMacroRow(int row) override;
    void setMacroRowText(int row, const std::u16string& name) override;
    void selectMacroRow(int row) override;
    void scrollMacroListToEnd() override;
    void showMacroName(const std::u16string& name) override;
    void setActionRows(const std::vector<ActionRow>& rows) override;
    void setActionRow(int row, const ActionRow& content) override;
    void setActionRowKey(int row, const std::u16string& keyText) override;
    void setActionRowDelay(int row, const std::u16string& delay) override;
    void setActionRowMovement(int row, const std::u16string& movement) override;
    void removeActionRow(int row) override;
    void selectActionRow(int row) override;
    void scrollActionRowIntoView(int row) override;
    void scrollActionListToEnd() override;
    void startScrollTimer(unsigned id, unsigned milliseconds) override;
    void showRecording(bool recording) override;
    void setEditPanelChecked(bool checked) override;
    void showEditPage(EditPage page) override;
    void showKeyActionKey(const std::u16string& keyName) override;
    void showKeyActionDelay(const std::u16string& delay) override;
    void showMouseAction(int item) override;
    void showMouseActionDelay(const std::u16string& delay) override;
    void showMovement(const std::u16string& x, const std::u16string& y, const std::u16string& delay) override;
    void showMessage(std::string_view titleKey, std::string_view textKey) override;
    bool ask(std::string_view titleKey, std::string_view textKey) override;

    MacroEditorSetup setup_;
    MacroEditorDialogs dialogs_;
    // Where the given hook hears only the program's own windows: one that watches this window.
    // Before the editor, which lets go of it when it goes.
    std::unique_ptr<HookLibrary> ownHook_;
    std::unique_ptr<MacroEditor> editor_;

    ui::List macroList_;
    ui::Edit nameEdit_;
    ui::CheckBox recordButton_;
    ui::Container nameTab_;
    ui::Container mouseEventTab_;
    ui::List actionList_;
    ui::Edit defaultDelayEdit_;
    ui::Edit moveX_;
    ui::Edit moveY_;
    ui::CheckBox editCheck_;
    ui::TabLayout editTab_;
    ui::Edit actionKeyEdit_;
    ui::Edit keyDelayEdit_;
    ui::Combo mouseCombo_;
    ui::Edit mouseDelayEdit_;
    ui::Edit panelMoveX_;
    ui::Edit panelMoveY_;
    ui::Edit panelMoveDelay_;
};

} // namespace kestrova
