#include "macros/macro_editor.h"

// The macro list, the action list and the edit panel. Recording and key capture are in
// macro_recording.cpp.

#include <algorithm>
#include <cstdio>
#include <utility>

#include "macros/key_code_table.h"
#include "macros/key_names.h"
#include "macros/macro_file.h"
#include "common/unicode_text.h"
#include "common/unique_name.h"

namespace kestrova {

namespace {

std::u16string movementText(const MacroAction& a)
{
    return u"X: " + decimalText(a.moveX) + u" Y: " + decimalText(a.moveY);
}

bool isMouseButton(std::uint8_t code) { return code >= CODE_MOUSE_LEFT && code <= CODE_MOUSE_FORWARD; }

// The click buttons 1 to 5 and the combo's items 0 to 4 list forward before back.
constexpr std::uint8_t kClickCodes[] = {CODE_MOUSE_LEFT, CODE_MOUSE_RIGHT, CODE_MOUSE_MIDDLE, CODE_MOUSE_FORWARD,
                                        CODE_MOUSE_BACK};

int comboItemFor(std::uint8_t code)
{
    for (int i = 0; i < 5; ++i)
        if (kClickCodes[i] == code)
            return i;
    return 0;
}

std::uint16_t limitDelay(int value, int minimum) { return static_cast<std::uint16_t>(std::clamp(value, minimum, kMaxRecordedDelay)); }

} // namespace

int limitDefaultDelay(int value) { return std::clamp(value, 1, kMaxRecordedDelay); }

MacroEditor::MacroEditor(MacroEditorPorts ports, MacroEditorView& view) : ports_(std::move(ports)), view_(view) {}

MacroEditor::~MacroEditor()
{
    // The hook would otherwise keep delivering to a window that is gone.
    if (recording_ || capturingKey_) {
        ports_.hook.removeHook();
        ports_.hook.enableMouseHook(false);
        ports_.hook.enableHook(false);
    }
}

const MacroRecord* MacroEditor::currentMacro() const
{
    if (currentMacroIndex_ < 0 || static_cast<std::size_t>(currentMacroIndex_) >= ports_.macros.size())
        return nullptr;
    return &ports_.macros.macro(static_cast<std::size_t>(currentMacroIndex_));
}

MacroAction* MacroEditor::selected()
{
    if (selectedAction_ < 0 || selectedAction_ >= editCount_)
        return nullptr;
    return &editActions_[static_cast<std::size_t>(selectedAction_)];
}

void MacroEditor::start()
{
    std::vector<std::u16string> names;
    for (const MacroRecord& m : ports_.macros.macros())
        names.push_back(macroName(m));
    view_.setMacroRows(names);
    view_.setActionRows({});
}

bool MacroEditor::save()
{
    std::string error;
    if (ports_.macros.saveMacroList(&error))
        return true;
    std::fprintf(stderr, "kestrova: %s\n", error.c_str());
    view_.showMessage(kMacroMessageTitleKey, kMacroSaveFailedKey);
    return false;
}

void MacroEditor::loadMacroIntoEditor(int position)
{
    currentMacroIndex_ = position;
    const MacroRecord* macro = currentMacro();
    if (!macro) {
        // The working copy keeps its contents; with no macro nothing can reach the file.
        view_.setActionRows({});
        view_.showMacroName({});
        return;
    }
    editActions_ = macro->actions;
    editCount_ = static_cast<int>(std::min<std::size_t>(macro->actionCount, kMaxMacroActions));
    if (editCount_ == 0)
        selectedAction_ = -1;
    view_.showMacroName(macroName(*macro));
    refreshActionList();
}

bool MacroEditor::commitMacroEdits()
{
    if (macroSize(editActions_, static_cast<std::size_t>(editCount_)) < kMacroSizeLimit) {
        if (currentMacro()) {
            MacroRecord& stored = ports_.macros.macro(static_cast<std::size_t>(currentMacroIndex_));
            stored.actions = editActions_;
            stored.actionCount = static_cast<std::uint32_t>(editCount_);
            save();
        }
        return true;
    }
    // Say why before the change disappears, so that it is not mistaken for a lost edit.
    view_.showMessage(kMacroMessageTitleKey, kMacroTooLongKey);
    if (currentMacroIndex_ >= 0)
        loadMacroIntoEditor(currentMacroIndex_);
    keepSelection_ = false;
    return false;
}

ActionRow MacroEditor::rowFor(int index) const
{
    const MacroAction& a = editActions_[static_cast<std::size_t>(index)];
    ActionRow row;
    row.delayText = decimalText(a.delay);
    if (a.kind == ACTION_PRESS || a.kind == ACTION_RELEASE) {
        row.filled = true;
        row.keyText = UsageToKeyName(a.code, ports_.layout, ports_.texts);
        row.keyIcon = isMouseButton(a.code) ? RowIcon::MouseButton : RowIcon::Keyboard;
        row.actionTextKey = a.kind == ACTION_PRESS ? "key_down_action" : "key_up_action";
        row.actionIcon = a.kind == ACTION_PRESS ? RowIcon::Press : RowIcon::Release;
    } else if (a.kind == ACTION_MOVE) {
        row.filled = true;
        row.keyText = ports_.texts.text("mouse_move_text");
        row.keyIcon = RowIcon::Movement;
        row.actionText = movementText(a);
    } else {
        row = ActionRow{};
    }
    return row;
}

void MacroEditor::repaintRow(int index)
{
    ActionRow row = rowFor(index);
    // The last action's delay is not played, so a moved row shows the 1 a recording gives it.
    if (row.filled && index == editCount_ - 1)
        row.delayText = u"1";
    view_.setActionRow(index, row);
}

void MacroEditor::refreshActionList()
{
    std::vector<ActionRow> rows;
    for (int i = 0; i < editCount_; ++i)
        rows.push_back(rowFor(i));
    view_.setActionRows(rows);
    if (keepSelection_ && insertStart_ >= 0) {
        selectActionRow(insertStart_);
        view_.startScrollTimer(kScrollToInsertStartTimer, kScrollTimerDelayMs);
    } else if (insertMode_) {
        selectActionRow(insertIndex_ - 1);
        view_.startScrollTimer(kScrollToInsertTimer, kScrollTimerDelayMs);
    } else {
        selectActionRow(editCount_ - 1);
        view_.scrollActionListToEnd();
    }
}

void MacroEditor::selectActionRow(int row)
{
    if (row < 0 || row >= editCount_)
        return;
    view_.selectActionRow(row);
    onActionRowSelected(row);
}

void MacroEditor::selectMacroRow(int row)
{
    view_.selectMacroRow(row);
    onMacroRowSelected(row);
}

void MacroEditor::insertAction(const MacroAction& action)
{
    if (editCount_ >= static_cast<int>(kMaxMacroActions))
        return;
    // A stale insertion point past the end appends.
    const int p = insertIndex_ == -1 ? editCount_ : std::clamp(insertIndex_, 0, editCount_);
    std::move_backward(editActions_.begin() + p, editActions_.begin() + editCount_,
                       editActions_.begin() + editCount_ + 1);
    editActions_[static_cast<std::size_t>(p)] = action;
    ++editCount_;
    ++selectedAction_;
    if (insertIndex_ != -1)
        insertIndex_ = p + 1;
}

void MacroEditor::onMacroRowSelected(int row) { loadMacroIntoEditor(row); }

void MacroEditor::addMacro()
{
    std::string error;
    showAddedMacro(ports_.macros.addMacro(ports_.texts.text(kAddMacroTextKey), &error), error);
}

void MacroEditor::showAddedMacro(const AddedMacro& added, const std::string& error)
{
    if (!added.saved) {
        std::fprintf(stderr, "kestrova: %s\n", error.c_str());
        view_.showMessage(kMacroMessageTitleKey, kMacroSaveFailedKey);
    }
    view_.appendMacroRow(macroName(ports_.macros.macro(added.index)));
    selectMacroRow(static_cast<int>(added.index));
    view_.scrollMacroListToEnd();
}

void MacroEditor::deleteMacro()
{
    if (!view_.ask(kMacroMessageTitleKey, kDeleteMacroKey))
        return;
    int a = currentMacroIndex_;
    if (!currentMacro())
        return;
    ports_.macros.remove(static_cast<std::size_t>(a));
    save();
    view_.removeMacroRow(a);
    if (a >= static_cast<int>(ports_.macros.size()))
        a -= 1;
    if (a >= 0) {
        selectMacroRow(a);
        return;
    }
    view_.selectMacroRow(-1);
    loadMacroIntoEditor(-1);
    selectedAction_ = -1;
}

void MacroEditor::renameMacro(std::u16string_view text)
{
    const MacroRecord* macro = currentMacro();
    if (!macro)
        return;
    const std::u16string current = macroName(*macro);
    if (sameNameIgnoringCase(text, current))
        return;
    // A taken name, or none at all (nothing that shows), gives the old name back.
    if (!hasVisibleText(text) || ports_.macros.macroNameExists(text)) {
        view_.showMacroName(current);
        return;
    }
    MacroRecord& stored = ports_.macros.macro(static_cast<std::size_t>(currentMacroIndex_));
    setMacroName(stored, text);
    // The name is stored even when the working copy cannot be.
    if (!commitMacroEdits())
        save();
    view_.setMacroRowText(currentMacroIndex_, macroName(stored));
    view_.showMacroName(macroName(stored));
}

void MacroEditor::importMacro(MacroRecord record)
{
    std::string error;
    showAddedMacro(ports_.macros.importMacro(std::move(record), &error), error);
}

void MacroEditor::importMacroFile(const std::filesystem::path& path)
{
    std::string error;
    std::optional<MacroRecord> record = readMacroFileToImport(ports_.macros.files(), path, &error);
    if (!record) {
        std::fprintf(stderr, "kestrova: %s\n", error.c_str());
        view_.showMessage(kMacroMessageTitleKey, kMacroImportFailedKey);
        return;
    }
    importMacro(std::move(*record));
}

void MacroEditor::exportMacroFile(const std::filesystem::path& path)
{
    const MacroRecord* macro = currentMacro();
    if (!macro)
        return;
    std::string error;
    if (!writeMacroFile(ports_.macros.files(), path, *macro, &error)) {
        std::fprintf(stderr, "kestrova: %s\n", error.c_str());
        view_.showMessage(kMacroMessageTitleKey, kMacroExportFailedKey);
    }
}

void MacroEditor::onActionRowSelected(int row)
{
    selectedAction_ = row;
    if (editPanelOpen_)
        showEditPanelFor(row);
}

void MacroEditor::moveActionUp()
{
    const int c = selectedAction_;
    if (c < 1 || c >= editCount_)
        return;
    std::swap(editActions_[static_cast<std::size_t>(c)], editActions_[static_cast<std::size_t>(c - 1)]);
    repaintRow(c);
    repaintRow(c - 1);
    selectActionRow(c - 1);
    commitMacroEdits();
}

void MacroEditor::moveActionDown()
{
    const int c = selectedAction_;
    if (c < 0 || c >= editCount_ - 1)
        return;
    std::swap(editActions_[static_cast<std::size_t>(c)], editActions_[static_cast<std::size_t>(c + 1)]);
    repaintRow(c);
    repaintRow(c + 1);
    selectActionRow(c + 1);
    commitMacroEdits();
}

void MacroEditor::deleteAction()
{
    const int s = selectedAction_;
    if (s < 0 || s >= editCount_)
        return;
    // The entry that falls out of the count keeps its bytes, as the stored files always had.
    std::move(editActions_.begin() + s + 1, editActions_.begin() + editCount_, editActions_.begin() + s);
    --editCount_;
    view_.removeActionRow(s);
    if (editCount_ == 0)
        selectedAction_ = -1;
    selectActionRow(std::min(s, editCount_ - 1));
    commitMacroEdits();
}

void MacroEditor::clearActions()
{
    if (!currentMacro())
        return;
    editActions_ = MacroActions{};
    editCount_ = 0;
    insertMode_ = false;
    insertIndex_ = -1;
    selectedAction_ = -1;
    commitMacroEdits();
    refreshActionList();
}

void MacroEditor::insertClick(int button, int defaultDelay)
{
    if (!currentMacro() || button < 1 || button > 5)
        return;
    // A click is two actions; half a click is never inserted.
    if (editCount_ + 2 > static_cast<int>(kMaxMacroActions))
        return;
    const std::uint8_t code = kClickCodes[button - 1];
    insertMode_ = true;
    insertIndex_ = selectedAction_ + 1;
    const auto d = static_cast<std::uint16_t>(delayMode_ == DELAY_DEFAULT ? limitDefaultDelay(defaultDelay) : 10);
    insertAction({0, code, ACTION_PRESS, 0, d, 0, 0, 0});
    insertAction({0, code, ACTION_RELEASE, 0, d, 0, 0, 0});
    refreshActionList();
    commitMacroEdits();
    insertMode_ = false;
}

void MacroEditor::insertMovement(int x, int y)
{
    if (!currentMacro() || editCount_ >= static_cast<int>(kMaxMacroActions))
        return;
    const MacroAction action{0,  CODE_MOUSE_MOVE, ACTION_MOVE, 0, 10, 0, std::clamp(x, -kMaxMovement, kMaxMovement),
                             std::clamp(y, -kMaxMovement, kMaxMovement)};
    if (selectedAction_ >= 0) {
        insertMode_ = true;
        insertIndex_ = insertStart_ = selectedAction_ + 1;
    }
    insertAction(action);
    commitMacroEdits();
    refreshActionList();
    insertMode_ = false;
}

void MacroEditor::setDelayMode(int mode)
{
    if (mode >= DELAY_RECORDED && mode <= DELAY_NONE)
        delayMode_ = mode;
}

void MacroEditor::onScrollTimer(unsigned id)
{
    int row = -1;
    if (id == kScrollToInsertTimer)
        row = insertIndex_ - 1;
    else if (id == kScrollToInsertStartTimer)
        row = insertStart_;
    if (row >= 0 && row < editCount_)
        view_.scrollActionRowIntoView(row);
}

void MacroEditor::setEditPanelOpen(bool checked)
{
    editPanelOpen_ = checked;
    if (!selected()) {
        editPanelOpen_ = false;
        view_.setEditPanelChecked(false);
        return;
    }
    if (checked)
        showEditPanelFor(selectedAction_);
    else
        view_.showEditPage(EditPage::Empty);
}

void MacroEditor::showEditPanelFor(int index)
{
    if (index < 0 || index >= editCount_)
        return;
    const MacroAction& a = editActions_[static_cast<std::size_t>(index)];
    if (isMouseButton(a.code)) {
        view_.showEditPage(EditPage::MouseButtonAction);
        view_.showMouseAction(comboItemFor(a.code));
        view_.showMouseActionDelay(decimalText(a.delay));
    } else if (a.code == CODE_MOUSE_MOVE) {
        view_.showEditPage(EditPage::Movement);
        view_.showMovement(decimalText(a.moveX), decimalText(a.moveY), decimalText(a.delay));
    } else {
        view_.showEditPage(EditPage::KeyAction);
        view_.showKeyActionKey(UsageToKeyName(a.code, ports_.layout, ports_.texts));
        view_.showKeyActionDelay(decimalText(a.delay));
    }
}

void MacroEditor::chooseMouseButton(int item)
{
    if (item < 0 || item > 4)
        return;
    if (MacroAction* a = selected()) {
        a->code = kClickCodes[item];
        view_.setActionRowKey(selectedAction_, UsageToKeyName(a->code, ports_.layout, ports_.texts));
    }
    commitMacroEdits();
}

void MacroEditor::setTypedDelay(int value, void (MacroEditorView::*showDelay)(const std::u16string&))
{
    const std::uint16_t v = limitDelay(value, kMinTypedDelay);
    // The last action's delay is never played, so it is not edited.
    MacroAction* a = selected();
    if (a && selectedAction_ < editCount_ - 1) {
        a->delay = v;
        view_.setActionRowDelay(selectedAction_, decimalText(v));
    }
    if (a)
        (view_.*showDelay)(decimalText(a->delay));
    commitMacroEdits();
}

void MacroEditor::setKeyActionDelay(int value) { setTypedDelay(value, &MacroEditorView::showKeyActionDelay); }

void MacroEditor::setMouseActionDelay(int value) { setTypedDelay(value, &MacroEditorView::showMouseActionDelay); }

void MacroEditor::setMovementDelay(int value)
{
    const std::uint16_t v = limitDelay(value, kMinMovementDelay);
    if (MacroAction* a = selected()) {
        a->delay = v;
        view_.setActionRowDelay(selectedAction_, decimalText(v));
        view_.showMovement(decimalText(a->moveX), decimalText(a->moveY), decimalText(v));
    }
    commitMacroEdits();
}

void MacroEditor::setMovementAxis(int value, std::int32_t MacroAction::*axis)
{
    MacroAction* a = selected();
    if (!a)
        return;
    a->*axis = std::clamp(value, -kMaxMovement, kMaxMovement);
    const int row = selectedAction_;
    const std::u16string text = movementText(*a);
    if (commitMacroEdits())
        view_.setActionRowMovement(row, text);
}

void MacroEditor::setMovementX(int value) { setMovementAxis(value, &MacroAction::moveX); }

void MacroEditor::setMovementY(int value) { setMovementAxis(value, &MacroAction::moveY); }

void MacroEditor::saveEdits()
{
    commitMacroEdits();
    editPanelOpen_ = false;
    view_.setEditPanelChecked(false);
    view_.showEditPage(EditPage::Empty);
}

void MacroEditor::cancelEdits()
{
    keepSelection_ = true;
    editPanelOpen_ = false;
    view_.setEditPanelChecked(false);
    view_.showEditPage(EditPage::Empty);
    if (currentMacroIndex_ >= 0)
        loadMacroIntoEditor(currentMacroIndex_);
    keepSelection_ = false;
}

} // namespace kestrova
