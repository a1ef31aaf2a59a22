#pragma once
// What the macro editor shows, in the editor's own terms: the macro list, the action rows, the
// record button and the action edit panel. The editor window maps each call to its controls;
// the editor's tests record them. Every call is made on the UI thread, and none of them
// notifies back: the editor itself carries out what a selection means.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The small pictures of an action row.
enum class RowIcon : std::uint8_t { None, MouseButton, Keyboard, Movement, Release, Press };

// One row of the action list.
struct ActionRow {
    bool filled = false; // an action of an unknown kind leaves its row empty
    std::u16string keyText; // also the tooltip
    RowIcon keyIcon = RowIcon::None;
    // A press or release shows a language text (actionTextKey); a movement its literal values.
    std::string actionTextKey;
    std::u16string actionText;
    RowIcon actionIcon = RowIcon::None;
    std::u16string delayText;

    friend bool operator==(const ActionRow&, const ActionRow&) = default;
};

// The pages of the action edit panel.
enum class EditPage : int { Empty = 0, KeyAction = 1, MouseButtonAction = 2, Movement = 3 };

class MacroEditorView {
public:
    virtual ~MacroEditorView() = default;

    virtual void setMacroRows(const std::vector<std::u16string>& names) = 0;
    virtual void appendMacroRow(const std::u16string& name) = 0;
    virtual void removeMacroRow(int row) = 0;
    virtual void setMacroRowText(int row, const std::u16string& name) = 0;
    // -1 clears the selection.
    virtual void selectMacroRow(int row) = 0;
    virtual void scrollMacroListToEnd() = 0;
    virtual void showMacroName(const std::u16string& name) = 0;

    virtual void setActionRows(const std::vector<ActionRow>& rows) = 0;
    virtual void setActionRow(int row, const ActionRow& content) = 0;
    // One part of a row, the rest left as it is.
    virtual void setActionRowKey(int row, const std::u16string& keyText) = 0;
    virtual void setActionRowDelay(int row, const std::u16string& delay) = 0;
    virtual void setActionRowMovement(int row, const std::u16string& movement) = 0;
    virtual void removeActionRow(int row) = 0;
    // -1 clears the selection.
    virtual void selectActionRow(int row) = 0;
    virtual void scrollActionRowIntoView(int row) = 0;
    virtual void scrollActionListToEnd() = 0;
    // A one-shot scroll timer of the editor; the window hands its expiry to onScrollTimer.
    virtual void startScrollTimer(unsigned id, unsigned milliseconds) = 0;

    // The record button: checked and "stop" while recording, else unchecked and "start".
    virtual void showRecording(bool recording) = 0;

    virtual void setEditPanelChecked(bool checked) = 0;
    virtual void showEditPage(EditPage page) = 0;
    virtual void showKeyActionKey(const std::u16string& keyName) = 0;
    virtual void showKeyActionDelay(const std::u16string& delay) = 0;
    // item: 0 left, 1 right, 2 middle, 3 forward, 4 back.
    virtual void showMouseAction(int item) = 0;
    virtual void showMouseActionDelay(const std::u16string& delay) = 0;
    virtual void showMovement(const std::u16string& x, const std::u16string& y, const std::u16string& delay) = 0;

    // A modal message box; ask returns true for OK.
    virtual void showMessage(std::string_view titleKey, std::string_view textKey) = 0;
    virtual bool ask(std::string_view titleKey, std::string_view textKey) = 0;

protected:
    MacroEditorView() = default;
    MacroEditorView(const MacroEditorView&) = default;
    MacroEditorView& operator=(const MacroEditorView&) = default;
};

} // namespace kestrova
