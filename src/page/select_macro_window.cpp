#include "page/select_macro_window.h"

#include <string>

#include "macros/macro_list.h"
#include "common/digit_filters.h"
#include "page/select_macro_rules.h"
#include "ui/modal_run.h"
#include "ui/resource_manager.h"

namespace kestrova {

namespace {

constexpr int kMacroRowHeight = 22;

// "repeat_2" gives 2; 0 for any other name.
int optionNumber(std::string_view name)
{
    for (int n = 1; n <= kLastPlayMode + 1; ++n)
        if (name == "repeat_" + std::to_string(n))
            return n;
    return 0;
}

} // namespace

CMS_5_SelectMacro::CMS_5_SelectMacro(ui::ResourceManager& resources, const MacroList& macros, MacroChoice shown)
    : WindowImplBase(resources), macros_(macros), choice_(shown)
{
}

std::optional<MacroChoice> CMS_5_SelectMacro::ask(ui::WindowImplBase& owner, const MacroList& macros,
                                                  const MacroChoice& shown)
{
    CMS_5_SelectMacro dialog(owner.resources(), macros, shown);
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
    for (const MacroRecord& macro : macros_.macros())
        list_.addLabelRow(QString::fromStdU16String(macroName(macro)), kMacroRowHeight);
    pm.findControl("macro_empty_hint").setVisible(macros_.empty());
    const int mode = choice_.playMode >= 0 && choice_.playMode <= kLastPlayMode ? choice_.playMode : 0;
    pm.find<ui::Option>("repeat_" + std::to_string(mode + 1)).select(ui::Notify::Yes);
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
    if (n.kind == ControlEvent::Click) {
        if (n.sender == "btn_ok") {
            if (choice_.selectedMacro < 0)
                return; // a click that came before the button was disabled
            readRepeatCount();
            close(kSelectMacroConfirmed);
        } else if (n.sender == "btn_cancel" || n.sender == "btn_exit") {
            close(kSelectMacroCancelled);
        }
    } else if (n.kind == ControlEvent::SelectChanged && n.on()) {
        if (const int option = optionNumber(n.sender)) {
            choice_.playMode = option - 1;
            showPlayMode();
        }
    } else if (n.kind == ControlEvent::ItemSelect && n.sender == "list_macro") {
        choice_.selectedMacro = n.item().index;
        showOkState();
    } else if (n.kind == ControlEvent::TextChanged && n.sender == "edit_loop_time") {
        const FilteredText digits = DigitsOnlyFilter(count_.text().toStdU16String());
        if (digits.changed) {
            count_.setText(QString::fromStdU16String(digits.text));
            count_.moveCaretToEnd();
        }
    } else if ((n.kind == ControlEvent::KillFocus || n.kind == ControlEvent::Return) && n.sender == "edit_loop_time") {
        readRepeatCount();
    }
}

// OK is there to confirm a chosen macro; without one it would close and change nothing.
void CMS_5_SelectMacro::showOkState() { ok_.setEnabled(choice_.selectedMacro >= 0); }

void CMS_5_SelectMacro::showPlayMode() { loopTime_.setVisible(choice_.playMode == 0); }

void CMS_5_SelectMacro::readRepeatCount()
{
    const RepeatCountEntry entry = readRepeatCountEdit(count_.text().toStdU16String());
    choice_.repeatCount = entry.count;
    if (entry.rewrite)
        count_.setText(QString::fromStdU16String(*entry.rewrite));
}

} // namespace kestrova
