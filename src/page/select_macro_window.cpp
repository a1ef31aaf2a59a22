/*
 * Runs the dialog on its own copy of the caller's choice. initWindow fills the controls from that
 * copy, notify turns each control's event into a change of it, and ask hands it back only after a
 * confirm. The show functions bring the controls in line with the copy and have to be called after
 * the field they read has changed.
 */
#include "page/select_macro_window.h"

#include <string>

#include "macros/macro_list.h"
#include "common/digit_filters.h"
#include "page/select_macro_bindings.h"
#include "page/select_macro_rules.h"
#include "ui/modal_run.h"
#include "ui/resource_manager.h"

namespace kestrova {

namespace {

constexpr int kMacroRowHeight = 22;

} // namespace

CMS_5_SelectMacro::CMS_5_SelectMacro(ui::ResourceManager& resources, const MacroList& macros, MacroChoice shown)
    : WindowImplBase(resources), macros_(macros), choice_(shown)
{
}

std::optional<MacroChoice> CMS_5_SelectMacro::ask(ui::WindowImplBase& owner, const MacroList& macros,
                                                  const MacroChoice& shown)
{
    CMS_5_SelectMacro dialog(owner.resources(), macros, shown);
    // Any result but the confirmed one counts as a cancel, and the caller's own choice stays
    // untouched.
    if (ui::runModal(dialog, owner) != kSelectMacroConfirmed)
        return std::nullopt;
    return dialog.choice();
}

void CMS_5_SelectMacro::initWindow()
{
    ui::PaintManager& pm = paintManager();
    list_ = pm.find<ui::List>("list_macro");
    ok_ = pm.find<ui::Button>("btn_ok");
    loopTime_ = pm.find<ui::Container>("hor_loop_time");
    count_ = pm.find<ui::Edit>("edit_loop_time");
    // Rows are added in the order of the macro list, so a row's index is also the macro's index.
    for (const MacroRecord& macro : macros_.macros())
        list_.addLabelRow(QString::fromStdU16String(macroName(macro)), kMacroRowHeight);
    pm.findControl("macro_empty_hint").setVisible(macros_.empty());
    // An unknown play mode falls back to 0 here. Only the option is chosen from it; choice_ takes
    // the mode when the option's notification reaches notify.
    const int mode = choice_.playMode >= 0 && choice_.playMode <= kLastPlayMode ? choice_.playMode : 0;
    pm.find<ui::Option>(playModeOption(mode)).select(ui::Notify::Yes);
    // A stored index past the end of the list, as after macros were deleted, becomes -1 for no
    // macro. The row is selected without a notification, so the OK button is set by hand below.
    if (choice_.selectedMacro >= 0 && choice_.selectedMacro < list_.count())
        list_.select(choice_.selectedMacro, ui::Notify::No);
    else
        choice_.selectedMacro = -1;
    showOkState();
    count_.setText(QString::number(choice_.repeatCount));
    showPlayMode();
}

void CMS_5_SelectMacro::notify(const ui::Notification& n)
{
    const std::optional<SelectMacroAction> action = selectMacroAction(n.kind, n.sender);
    if (!action)
        return;
    switch (action->event) {
    case SelectMacroEvent::Confirm:
        if (choice_.selectedMacro < 0)
            return; // a click that came before the button was disabled
        // The count is read once more before closing, since the edit may hold digits that no focus
        // change or Return has read yet.
        readRepeatCount();
        close(kSelectMacroConfirmed);
        break;
    case SelectMacroEvent::Cancel: close(kSelectMacroCancelled); break;
    case SelectMacroEvent::ChoosePlayMode:
        // An option that is switched off is ignored; the one switched on brings the new mode.
        if (n.on()) {
            choice_.playMode = action->number;
            showPlayMode();
        }
        break;
    case SelectMacroEvent::ChooseMacro:
        choice_.selectedMacro = n.item().index;
        showOkState();
        break;
    case SelectMacroEvent::FilterRepeatCount:
        // The text is written back only when the filter removed something, so a change event
        // caused by setText finds only digits and ends there.
        if (const FilteredText digits = DigitsOnlyFilter(count_.text().toStdU16String()); digits.changed) {
            count_.setText(QString::fromStdU16String(digits.text));
            count_.moveCaretToEnd();
        }
        break;
    case SelectMacroEvent::ReadRepeatCount: readRepeatCount(); break;
    }
}

// OK is there to confirm a chosen macro; without one it would close and change nothing.
void CMS_5_SelectMacro::showOkState() { ok_.setEnabled(choice_.selectedMacro >= 0); }

// The repeat count matters only for play mode 0, so its row is hidden for the others.
void CMS_5_SelectMacro::showPlayMode() { loopTime_.setVisible(choice_.playMode == 0); }

void CMS_5_SelectMacro::readRepeatCount()
{
    const RepeatCountEntry entry = readRepeatCountEdit(count_.text().toStdU16String());
    choice_.repeatCount = entry.count;
    // A count within the limits leaves the edit alone; 300 is stored as 255 and the edit then
    // shows 255.
    if (entry.rewrite)
        count_.setText(QString::fromStdU16String(*entry.rewrite));
}

} // namespace kestrova
