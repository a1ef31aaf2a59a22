#pragma once
// The macro editor on a virtual clock with a recording view, a scripted hook, the US layout and
// a macro list in a temporary folder. Hook events reach the editor at once, as the window's own
// queue would hand them on.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "macro_test_data.h"
#include "macros/macro_editor.h"
#include "macros/macro_list.h"
#include "sim/virtual_clock.h"
#include "support/scripted_hook.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova::test {

class EditorTexts final : public TextLookup {
public:
    std::u16string text(std::string_view key) override
    {
        if (key == "add_macro_text")
            return u"Macro";
        if (key == "mouse_move_text")
            return u"Move";
        return std::u16string(key.begin(), key.end());
    }
};

// What the window would show.
class RecordingEditorView final : public MacroEditorView {
public:
    std::vector<std::u16string> macroRows;
    int macroSelection = -1;
    std::u16string nameEdit;
    std::vector<ActionRow> actionRows;
    int actionSelection = -1;
    std::vector<unsigned> scrollTimers;
    std::vector<int> scrolledIntoView;
    bool recordButtonChecked = false;
    bool editPanelChecked = false;
    EditPage page = EditPage::Empty;
    std::u16string keyEdit, keyDelayEdit, mouseDelayEdit, moveX, moveY, moveDelay;
    int mouseCombo = -1;
    std::vector<std::string> messages; // text keys, in order
    bool answer = true;

    void setMacroRows(const std::vector<std::u16string>& names) override { macroRows = names; macroSelection = -1; }
    void appendMacroRow(const std::u16string& name) override { macroRows.push_back(name); }
    void removeMacroRow(int row) override
    {
        macroRows.erase(macroRows.begin() + row);
        if (macroSelection == row)
            macroSelection = -1;
    }
    void setMacroRowText(int row, const std::u16string& name) override { macroRows.at(static_cast<std::size_t>(row)) = name; }
    void selectMacroRow(int row) override { macroSelection = row; }
    void scrollMacroListToEnd() override {}
    void showMacroName(const std::u16string& name) override { nameEdit = name; }

    void setActionRows(const std::vector<ActionRow>& rows) override { actionRows = rows; actionSelection = -1; }
    void setActionRow(int row, const ActionRow& content) override { actionRows.at(static_cast<std::size_t>(row)) = content; }
    void setActionRowKey(int row, const std::u16string& text) override { actionRows.at(static_cast<std::size_t>(row)).keyText = text; }
    void setActionRowDelay(int row, const std::u16string& text) override { actionRows.at(static_cast<std::size_t>(row)).delayText = text; }
    void setActionRowMovement(int row, const std::u16string& text) override { actionRows.at(static_cast<std::size_t>(row)).actionText = text; }
    void removeActionRow(int row) override
    {
        actionRows.erase(actionRows.begin() + row);
        if (actionSelection == row)
            actionSelection = -1;
    }
    void selectActionRow(int row) override { actionSelection = row; }
    void scrollActionRowIntoView(int row) override { scrolledIntoView.push_back(row); }
    void scrollActionListToEnd() override {}
    void startScrollTimer(unsigned id, unsigned) override { scrollTimers.push_back(id); }

    void showRecording(bool recording) override { recordButtonChecked = recording; }
    void setEditPanelChecked(bool checked) override { editPanelChecked = checked; }
    void showEditPage(EditPage p) override { page = p; }
    void showKeyActionKey(const std::u16string& name) override { keyEdit = name; }
    void showKeyActionDelay(const std::u16string& delay) override { keyDelayEdit = delay; }
    void showMouseAction(int item) override { mouseCombo = item; }
    void showMouseActionDelay(const std::u16string& delay) override { mouseDelayEdit = delay; }
    void showMovement(const std::u16string& x, const std::u16string& y, const std::u16string& delay) override
    {
        moveX = x;
        moveY = y;
        moveDelay = delay;
    }
    void showMessage(std::string_view, std::string_view textKey) override { messages.emplace_back(textKey); }
    bool ask(std::string_view, std::string_view textKey) override
    {
        messages.emplace_back(textKey);
        return answer;
    }

    std::vector<std::u16string> delays() const
    {
        std::vector<std::u16string> out;
        for (const ActionRow& r : actionRows)
            out.push_back(r.delayText);
        return out;
    }
};

struct MacroEditorRig : ::testing::Test {
    TempDir dir;
    std::filesystem::path file = MacroList::filePathIn(test::diskFiles(), dir.path());
    MacroList macros{test::diskFiles(), file};
    ScriptedHook hook;
    VirtualClock clock;
    UsKeyboardLayout layout;
    EditorTexts texts;
    RecorderMemory memory;
    RecordingEditorView view;
    std::unique_ptr<MacroEditor> editor;
    bool windowOnly = false;

    // Starts the editor over the given macros, stored first in macro.data.
    void open(std::vector<MacroRecord> initial = {})
    {
        for (MacroRecord& m : initial)
            macros.append(std::move(m));
        ASSERT_TRUE(macros.saveMacroList());
        editor = std::make_unique<MacroEditor>(
            MacroEditorPorts{macros, hook,
                             [this](const HookEvent& event) {
                                 if (editor)
                                     editor->onHookEvent(event);
                             },
                             clock, layout, texts, memory, windowOnly},
            view);
        editor->start();
    }

    // The macros as macro.data holds them now.
    std::vector<MacroRecord> stored() const
    {
        MacroList reread(test::diskFiles(), file);
        EXPECT_TRUE(reread.loadMacroList());
        return reread.macros();
    }
    std::vector<MacroAction> storedActions(std::size_t index) const
    {
        const MacroRecord m = stored().at(index);
        return {m.actions.begin(), m.actions.begin() + m.actionCount};
    }
    std::vector<MacroAction> working() const
    {
        return {editor->editActions().begin(), editor->editActions().begin() + editor->editCount()};
    }

    void wait(long long ms) { clock.advance(Milliseconds(ms)); }
    void tap(std::uint32_t vk, long long holdMs)
    {
        hook.keyDown(vk);
        wait(holdMs);
        hook.keyUp(vk);
    }
};

inline std::vector<MacroAction> clicks(int n, std::uint8_t code = 4, std::uint16_t delay = 20)
{
    std::vector<MacroAction> out;
    for (int i = 0; i < n; ++i)
        out.push_back(i % 2 == 0 ? press(code, delay) : release(code, delay));
    return out;
}

} // namespace kestrova::test
