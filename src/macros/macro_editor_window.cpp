#include "macros/macro_editor_window.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMessageBox>

#include <cstdio>

#include "macros/macro_edit_filters.h"
#include "macros/macro_editor_bindings.h"
#include "macros/macro_file.h"
#include "common/digit_filters.h"
#include "ui/file_dialog.h"
#include "ui/in_window_hook.h"
#include "ui/msg_window.h"
#include "ui/paint_manager.h"
#include "ui/resource_manager.h"
#include "ui/qt_text.h"

namespace kestrova {

namespace {

// The pictures of the action rows, as image attributes of the skin.
std::string_view iconAttributes(RowIcon icon)
{
    switch (icon) {
    case RowIcon::MouseButton: return "res='skins/mouse.svg' dest='2,2,28,28'";
    case RowIcon::Keyboard: return "res='skins/keyboard_key_action.svg' dest='5,6,35,24'";
    case RowIcon::Movement: return "res='skins/move.svg' dest='2,2,28,28'";
    case RowIcon::Release: return "res='skins/macro_key_up.svg' dest='5,6,21,24'";
    case RowIcon::Press: return "res='skins/macro_key_down.svg' dest='5,6,21,24'";
    case RowIcon::None: break;
    }
    return "";
}

} // namespace

MacroEditorDialogs defaultMacroEditorDialogs(ui::WindowImplBase& window, std::filesystem::path dataFolder)
{
    MacroEditorDialogs d;
    d.ask = [&window](std::string_view titleKey, std::string_view textKey) {
        return CMsgWnd::ask(window, titleKey, textKey) == kMsgOk;
    };
    d.chooseFile = [&window, folder = std::move(dataFolder)](MacroFileDialog kind) {
        return ui::askFile(window.widget(), kind == MacroFileDialog::Export ? ui::FileDialogMode::Save : ui::FileDialogMode::Open,
                           kMacroFileFilterName, kMacroFilePatterns, kMacroFileExtension, folder);
    };
    return d;
}

CMS_5_Macro::CMS_5_Macro(ui::ResourceManager& resources, MacroEditorSetup setup)
    : WindowImplBase(resources), setup_(std::move(setup))
{
}

CMS_5_Macro::~CMS_5_Macro() = default;

void CMS_5_Macro::run(ui::WindowImplBase& owner, MacroEditorSetup setup)
{
    CMS_5_Macro editor(owner.resources(), std::move(setup));
    editor.setDialogs(defaultMacroEditorDialogs(editor, editor.setup_.dataFolder));
    if (const ui::UiStatus created = editor.create(&owner, ui::WindowStyle::Tool); !created) {
        std::fprintf(stderr, "kestrova: %s\n", created.error().toLocal8Bit().constData());
        if (owner.widget())
            QMessageBox::warning(owner.widget(), QStringLiteral("Kestrova"), created.error());
        return;
    }
    editor.centerWindow();
    editor.showModal();
}

void CMS_5_Macro::initWindow()
{
    ui::PaintManager& pm = paintManager();
    macroList_ = pm.find<ui::List>("ms_5_macro_list");
    nameEdit_ = pm.find<ui::Edit>("ms_5_macro_name_edit");
    recordButton_ = pm.find<ui::CheckBox>("ms_5_macro_record_btn");
    nameTab_ = pm.find<ui::Container>("ms_5_macro_name_tab");
    mouseEventTab_ = pm.find<ui::Container>("ms_5_macro_mouse_event_tab");
    actionList_ = pm.find<ui::List>("ms_5_macro_action_list");
    defaultDelayEdit_ = pm.find<ui::Edit>("ms_5_default_delay_edit");
    moveX_ = pm.find<ui::Edit>("ms_5_edit_x");
    moveY_ = pm.find<ui::Edit>("ms_5_edit_y");
    editCheck_ = pm.find<ui::CheckBox>("ms_5_macro_action_edit_check");
    editTab_ = pm.find<ui::TabLayout>("ms_5_macro_action_edit_tab");
    actionKeyEdit_ = pm.find<ui::Edit>("ms_5_macro_action_edit");
    keyDelayEdit_ = pm.find<ui::Edit>("ms_5_macro_delay_edit");
    mouseCombo_ = pm.find<ui::Combo>("ms_5_macro_mouse_action_combo");
    mouseDelayEdit_ = pm.find<ui::Edit>("ms_5_macro_mouseaction_delay_edit");
    panelMoveX_ = pm.find<ui::Edit>("mouse_move_edit_x_edit");
    panelMoveY_ = pm.find<ui::Edit>("mouse_move_edit_y_edit");
    panelMoveDelay_ = pm.find<ui::Edit>("mouse_move_delay_edit");

    // The key edit shows the captured key; what the user types is the key, not text.
    actionKeyEdit_.setReadOnly(true);
    defaultDelayEdit_.setText(QStringLiteral("10"));
    moveX_.setText(QStringLiteral("0"));
    moveY_.setText(QStringLiteral("0"));
    showRecording(false);
    showInsertMouseTab(false);
    editTab_.selectPage(static_cast<int>(EditPage::Empty));
    setTitle(resources().displayText(QStringLiteral("macro_editor_text")));

    HookLibrary* hook = &setup_.hook;
    if (setup_.hookSeesOnlyOwnWindows) {
        auto own = std::make_unique<ui::InWindowHook>(setup_.layout);
        own->watch(widget());
        ownHook_ = std::move(own);
        hook = ownHook_.get();
    }
    editor_ = std::make_unique<MacroEditor>(
        MacroEditorPorts{setup_.macros, *hook,
                         [this](const HookEvent& event) { postTask([this, event] { onHookEvent(event); }); },
                         setup_.clock, setup_.layout, resources(), setup_.memory, setup_.hookSeesOnlyOwnWindows},
        *this);
    editor_->start();
}

void CMS_5_Macro::onHookEvent(const HookEvent& event)
{
    if (editor_ && !isClosed())
        editor_->onHookEvent(event, isOwnInput(event));
}

bool CMS_5_Macro::isOwnInput(const HookEvent& event) const
{
    QWidget* window = widget();
    const auto inWindow = [window](const QWidget* w) { return w && (w == window || window->isAncestorOf(w)); };
    if (std::holds_alternative<HookButton>(event)) {
        // The in-window capture sees only clicks on the editor itself.
        return ownHook_ != nullptr || inWindow(QApplication::widgetAt(QCursor::pos()));
    }
    // Keys typed into one of the editor's fields; keys pressed while the editor is in front but
    // no field takes them are what a recording in the editor is for.
    return QApplication::activeWindow() == window && qobject_cast<QLineEdit*>(QApplication::focusWidget()) &&
           inWindow(QApplication::focusWidget());
}

int CMS_5_Macro::editNumber(const ui::Edit& edit) const { return leadingInteger(edit.text().toStdU16String()); }

void CMS_5_Macro::notify(const ui::Notification& n)
{
    if (!editor_)
        return;
    const std::optional<MacroEditorAction> action = macroEditorAction(n.kind, n.sender);
    if (!action)
        return;
    MacroEditor& e = *editor_;
    switch (action->event) {
    case MacroEditorEvent::Close: close(1); break;
    case MacroEditorEvent::AddMacro: e.addMacro(); break;
    case MacroEditorEvent::DeleteMacro: e.deleteMacro(); break;
    case MacroEditorEvent::ToggleRecording: e.toggleRecording(editNumber(defaultDelayEdit_)); break;
    case MacroEditorEvent::RecordedDelays: e.setDelayMode(DELAY_RECORDED); break;
    case MacroEditorEvent::DefaultDelays: e.setDelayMode(DELAY_DEFAULT); break;
    case MacroEditorEvent::NoDelays: e.setDelayMode(DELAY_NONE); break;
    case MacroEditorEvent::MoveActionUp: e.moveActionUp(); break;
    case MacroEditorEvent::MoveActionDown: e.moveActionDown(); break;
    case MacroEditorEvent::DeleteAction: e.deleteAction(); break;
    case MacroEditorEvent::ClearActions: e.clearActions(); break;
    case MacroEditorEvent::InsertMovement: e.insertMovement(editNumber(moveX_), editNumber(moveY_)); break;
    case MacroEditorEvent::SaveEdits: e.saveEdits(); break;
    case MacroEditorEvent::CancelEdits: e.cancelEdits(); break;
    case MacroEditorEvent::ImportFile: importFile(); break;
    case MacroEditorEvent::ExportFile: exportFile(); break;
    case MacroEditorEvent::InsertClick: e.insertClick(action->number, editNumber(defaultDelayEdit_)); break;
    case MacroEditorEvent::SelectMacroRow: e.onMacroRowSelected(n.item().index); break;
    case MacroEditorEvent::SelectActionRow: e.onActionRowSelected(n.item().index); break;
    case MacroEditorEvent::ChooseMouseButton: e.chooseMouseButton(n.item().index); break;
    case MacroEditorEvent::ShowMouseEvents: showInsertMouseTab(n.on()); break;
    case MacroEditorEvent::OpenEditPanel: e.setEditPanelOpen(n.on()); break;
    case MacroEditorEvent::BeginKeyCapture: e.beginKeyCapture(); break;
    case MacroEditorEvent::EndKeyCapture: e.endKeyCapture(); break;
    case MacroEditorEvent::RenameMacro: e.renameMacro(nameEdit_.text().toStdU16String()); break;
    case MacroEditorEvent::HoldDefaultDelay: holdDefaultDelay(); break;
    case MacroEditorEvent::SetKeyActionDelay: e.setKeyActionDelay(editNumber(keyDelayEdit_)); break;
    case MacroEditorEvent::SetMouseActionDelay: e.setMouseActionDelay(editNumber(mouseDelayEdit_)); break;
    case MacroEditorEvent::SetMovementDelay: e.setMovementDelay(editNumber(panelMoveDelay_)); break;
    case MacroEditorEvent::SetMovementX: e.setMovementX(editNumber(panelMoveX_)); break;
    case MacroEditorEvent::SetMovementY: e.setMovementY(editNumber(panelMoveY_)); break;
    case MacroEditorEvent::FilterTyping: filterTyping(n); break;
    case MacroEditorEvent::PointerOverRecordButton: e.onPointerOverRecordButton(true); break;
    case MacroEditorEvent::PointerOffRecordButton: e.onPointerOverRecordButton(false); break;
    case MacroEditorEvent::ScrollTimer:
        paintManager().killTimer(n.control, n.timerId());
        e.onScrollTimer(n.timerId());
        break;
    }
}

void CMS_5_Macro::holdDefaultDelay()
{
    const int limited = limitDefaultDelay(editNumber(defaultDelayEdit_));
    if (limited != editNumber(defaultDelayEdit_) || defaultDelayEdit_.text().isEmpty())
        defaultDelayEdit_.setText(QString::number(limited));
}

void CMS_5_Macro::filterTyping(const ui::Notification& n)
{
    ui::Edit edit(n.control);
    if (const auto shown = filteredEditText(n.sender, edit.text().toStdU16String())) {
        edit.setText(qt(*shown));
        edit.moveCaretToEnd();
    }
}

void CMS_5_Macro::showInsertMouseTab(bool mouseEvents)
{
    mouseEventTab_.setVisible(mouseEvents);
    nameTab_.setVisible(!mouseEvents);
}

void CMS_5_Macro::importFile()
{
    if (!dialogs_.chooseFile)
        return;
    if (const auto path = dialogs_.chooseFile(MacroFileDialog::Import))
        editor_->importMacroFile(*path);
}

void CMS_5_Macro::exportFile()
{
    if (!editor_->currentMacro() || !dialogs_.chooseFile)
        return;
    if (auto path = dialogs_.chooseFile(MacroFileDialog::Export)) {
        if (!path->has_extension())
            path->replace_extension(std::string(kMacroFileExtension));
        editor_->exportMacroFile(*path);
    }
}

// --- MacroEditorView ---

void CMS_5_Macro::setMacroRows(const std::vector<std::u16string>& names)
{
    macroList_.removeAll();
    for (const std::u16string& name : names)
        macroList_.addLabelRow(qt(name), kMacroRowHeight);
}

void CMS_5_Macro::appendMacroRow(const std::u16string& name) { macroList_.addLabelRow(qt(name), kAddedMacroRowHeight); }

void CMS_5_Macro::removeMacroRow(int row) { macroList_.removeAt(row); }

void CMS_5_Macro::setMacroRowText(int row, const std::u16string& name) { macroList_.setRowText(row, qt(name)); }

void CMS_5_Macro::selectMacroRow(int row) { macroList_.select(row, ui::Notify::No); }

void CMS_5_Macro::scrollMacroListToEnd() { macroList_.scrollToEnd(); }

void CMS_5_Macro::showMacroName(const std::u16string& name) { nameEdit_.setText(qt(name)); }

void CMS_5_Macro::fillRow(ui::ListRow row, const ActionRow& content)
{
    ui::Label key = row.findSub<ui::Label>("key");
    ui::Label action = row.findSub<ui::Label>("action");
    ui::Label delay = row.findSub<ui::Label>("delay");
    if (!content.filled) {
        for (ui::Label* label : {&key, &action, &delay}) {
            label->setResourceText(false);
            label->setText(QString());
            label->setBkImage("");
        }
        return;
    }
    key.setText(qt(content.keyText));
    key.setToolTip(qt(content.keyText));
    key.setBkImage(iconAttributes(content.keyIcon));
    if (!content.actionTextKey.empty()) {
        action.setResourceText(true);
        action.setText(qt(content.actionTextKey));
    } else {
        action.setResourceText(false);
        action.setText(qt(content.actionText));
    }
    action.setBkImage(iconAttributes(content.actionIcon));
    delay.setText(qt(content.delayText));
}

void CMS_5_Macro::setActionRows(const std::vector<ActionRow>& rows)
{
    actionList_.removeAll();
    for (const ActionRow& row : rows)
        fillRow(actionList_.addTemplateRow(QString::fromLatin1(kActionRowTemplate), kActionRowHeight), row);
}

void CMS_5_Macro::setActionRow(int row, const ActionRow& content) { fillRow(actionList_.row(row), content); }

void CMS_5_Macro::setActionRowKey(int row, const std::u16string& keyText)
{
    ui::Label key = actionList_.row(row).findSub<ui::Label>("key");
    key.setText(qt(keyText));
    key.setToolTip(qt(keyText));
}

void CMS_5_Macro::setActionRowDelay(int row, const std::u16string& delay)
{
    actionList_.row(row).findSub<ui::Label>("delay").setText(qt(delay));
}

void CMS_5_Macro::setActionRowMovement(int row, const std::u16string& movement)
{
    ui::Label action = actionList_.row(row).findSub<ui::Label>("action");
    action.setResourceText(false);
    action.setText(qt(movement));
}

void CMS_5_Macro::removeActionRow(int row) { actionList_.removeAt(row); }

void CMS_5_Macro::selectActionRow(int row) { actionList_.select(row, ui::Notify::No); }

void CMS_5_Macro::scrollActionRowIntoView(int row) { actionList_.ensureVisible(row); }

void CMS_5_Macro::scrollActionListToEnd() { actionList_.scrollToEnd(); }

void CMS_5_Macro::startScrollTimer(unsigned id, unsigned milliseconds)
{
    paintManager().setTimer(actionList_, id, milliseconds);
}

void CMS_5_Macro::showRecording(bool recording)
{
    recordButton_.setChecked(recording, ui::Notify::No);
    recordButton_.setResourceText(true);
    recordButton_.setText(recording ? QStringLiteral("stop_recording_text") : QStringLiteral("start_recording_text"));
}

void CMS_5_Macro::setEditPanelChecked(bool checked) { editCheck_.setChecked(checked, ui::Notify::No); }

void CMS_5_Macro::showEditPage(EditPage page) { editTab_.selectPage(static_cast<int>(page)); }

void CMS_5_Macro::showKeyActionKey(const std::u16string& keyName) { actionKeyEdit_.setText(qt(keyName)); }

void CMS_5_Macro::showKeyActionDelay(const std::u16string& delay)
{
    keyDelayEdit_.setText(qt(delay));
    keyDelayEdit_.setEnabled(true);
}

void CMS_5_Macro::showMouseAction(int item) { mouseCombo_.select(item, ui::Notify::No); }

void CMS_5_Macro::showMouseActionDelay(const std::u16string& delay)
{
    mouseDelayEdit_.setText(qt(delay));
    mouseDelayEdit_.setEnabled(true);
}

void CMS_5_Macro::showMovement(const std::u16string& x, const std::u16string& y, const std::u16string& delay)
{
    panelMoveX_.setText(qt(x));
    panelMoveY_.setText(qt(y));
    panelMoveDelay_.setText(qt(delay));
    panelMoveDelay_.setEnabled(true);
}

void CMS_5_Macro::showMessage(std::string_view titleKey, std::string_view textKey)
{
    if (dialogs_.ask)
        dialogs_.ask(titleKey, textKey);
}

bool CMS_5_Macro::ask(std::string_view titleKey, std::string_view textKey)
{
    return dialogs_.ask && dialogs_.ask(titleKey, textKey);
}

} // namespace kestrova
