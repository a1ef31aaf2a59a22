/*
 * Carries out the page's commands that need a dialog or another program. A command asks through a
 * callback in dialogs_, lets a free function work on the shared profiles, and passes the result to
 * carryOut, which brings the list and the view up to date and requests the apply. The callbacks
 * may be left unset; a command then ends as if its dialog had been cancelled. Macro editing
 * differs: the editor works on the macro list itself, and the buttons' copies are matched with it
 * afterwards.
 */
#include "page/ms_5_page_window.h"

// The page's buttons that open a dialog or another program: the profile operations with their
// confirmations, name dialog and file dialogs, the colour dialogs and the desktop's mouse
// settings.

#include <QProcess>

#include <algorithm>
#include <cstdio>

#include "macros/macro_editor_window.h"
#include "macros/macro_list.h"
#include "page/dpi_color_window.h"
#include "page/page_control_table.h"
#include "page/record_colours.h"
#include "profiles/message_box_text.h"
#include "profiles/profile_import.h"
#include "profiles/profile_name_rules.h"
#include "profiles/profile_name_window.h"
#include "profiles/profile_operations.h"
#include "profiles/shared_profiles.h"
#include "ui/msg_window.h"
#include "ui/file_dialog.h"
#include "ui/paint_manager.h"
#include "ui/window_impl_base.h"
#include "page/control_number.h"

namespace kestrova {

// The callbacks that open dialogs keep a reference to window, so the returned set must not be used
// once the window is gone.
PageDialogs defaultPageDialogs(ui::WindowImplBase& window)
{
    PageDialogs d;
    d.ask = [&window](std::string_view titleKey, std::string_view textKey) {
        return CMsgWnd::ask(window, titleKey, textKey) == kMsgOk;
    };
    d.askName = [&window](std::string_view titleKey, std::vector<std::u16string> names, std::u16string shownName) {
        return CMS_5_ProfileName::ask(window, titleKey, std::move(names), std::move(shownName));
    };
    d.chooseFile = [&window](ProfileFileDialog kind) {
        return ui::askFile(window.widget(), kind == ProfileFileDialog::Export ? ui::FileDialogMode::Save : ui::FileDialogMode::Open,
                           kProfileFileFilterName, kProfileFilePatterns, kProfileFileExtension);
    };
    d.askColour = [&window](const ui::Control& button, Argb current) {
        return CDpiColorWnd::ask(window, button, current);
    };
    d.startDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    d.editMacros = [&window](const MacroEditorSetup& setup) { CMS_5_Macro::run(window, setup); };
    addButtonDialogs(d, window);
    return d;
}

// The order matters: the message is answered first, while the list still shows the old rows, then
// come the row change, the selection, the view and last the apply request, so that the page is up
// to date when the apply is asked for.
void CMS_5_Page::carryOut(const ProfileOperationResult& result)
{
    if (!result.error.empty())
        std::fprintf(stderr, "kestrova: %s\n", result.error.c_str());
    if (result.message)
        showMessage(result.message->titleKey, result.message->textKey);
    switch (result.listChange) {
    case ProfileListChange::None: break;
    case ProfileListChange::Append:
        profileList_.addLabelRow(QString::fromStdU16String(result.entryText), kProfileEntryHeight);
        break;
    case ProfileListChange::Remove: profileList_.removeAt(static_cast<int>(result.entry)); break;
    case ProfileListChange::Rename:
        profileList_.setRowText(static_cast<int>(result.entry), QString::fromStdU16String(result.entryText));
        break;
    }
    if (result.selectEntry) {
        // Notify::No keeps this from coming back through onItemSelect as a choice by the user;
        // listSelection_ is therefore told separately.
        profileList_.select(static_cast<int>(*result.selectEntry), ui::Notify::No);
        listSelection_.showSilently(*result.selectEntry);
    }
    if (result.refreshView)
        refreshView();
    if (result.requestApply)
        requestApply(*target_);
}

void CMS_5_Page::applyEnded(const ApplyResult& result)
{
    // applyMessages_ decides whether this result deserves a message; without a text key from it
    // the result passes silently.
    if (const auto textKey = applyMessages_.next(result))
        showMessage(kApplyFailedTitleKey, *textKey);
}

void CMS_5_Page::showMessage(std::string_view titleKey, std::string_view textKey)
{
    if (dialogs_.ask)
        dialogs_.ask(titleKey, textKey);
}

// Stage 0 stands for the lighting colour and higher numbers for a DPI stage, so stage 3 belongs to
// the button ms_5_btn_dpi_color_3.
void CMS_5_Page::pickColour(int stage)
{
    const ColourSlot slot = stage == 0 ? ColourSlot::lighting() : ColourSlot::stage(stage);
    ui::Control button = window_.paintManager().findControl(stage == 0 ? std::string(page_table::kLightColourButton)
                                                                        : numbered("ms_5_btn_dpi_color_", stage));
    const std::optional<Argb> chosen =
        dialogs_.askColour ? dialogs_.askColour(button, selectedColour(profiles_, slot)) : std::nullopt;
    // A cancelled dialog leaves the profile and the button as they were and requests no apply.
    if (!chosen)
        return;
    // Stored before the apply is requested. The button is coloured directly, which spares filling
    // the whole page again.
    storeSelectedColour(profiles_, slot, *chosen);
    button.setBkColor(*chosen);
    requestApply(*target_);
}

void CMS_5_Page::addProfile()
{
    if (!dialogs_.askName)
        return;
    // The empty last argument gives the dialog no name to start from, unlike in renameProfile.
    if (const auto name = dialogs_.askName(kNewProfileTitleKey, profileNames(profiles_), {}))
        carryOut(kestrova::addProfile(profiles_, *name));
}

void CMS_5_Page::deleteProfile()
{
    // Checked before the question, so the user is not asked to confirm a deletion that would then
    // be refused.
    if (const std::optional<MessageBoxText> refusal = deleteRefusal(profiles_)) {
        showMessage(refusal->titleKey, refusal->textKey);
        return;
    }
    if (!dialogs_.ask || !dialogs_.ask(kDeleteQuestion.titleKey, kDeleteQuestion.textKey))
        return;
    // Taken before the deletion, because afterwards the selection can no longer give the name that
    // the deleted event needs.
    const std::u16string name = selectedProfileName(profiles_);
    const ProfileOperationResult result = kestrova::deleteProfile(profiles_);
    carryOut(result);
    if (result.done && events_.deleted)
        events_.deleted(name);
}

void CMS_5_Page::renameProfile()
{
    if (!dialogs_.askName)
        return;
    // The old name fills the dialog and later tells the renamed event which name was replaced.
    const std::u16string before = selectedProfileName(profiles_);
    const auto name = dialogs_.askName(kRenameProfileTitleKey, profileNames(profiles_), before);
    if (!name)
        return;
    const ProfileOperationResult result = kestrova::renameProfile(profiles_, *name);
    carryOut(result);
    // The new name is read back from the profiles, so the event carries what was stored rather
    // than what was typed.
    if (result.done && events_.renamed)
        events_.renamed(before, selectedProfileName(profiles_));
}

void CMS_5_Page::importProfile()
{
    if (!dialogs_.chooseFile)
        return;
    if (const auto path = dialogs_.chooseFile(ProfileFileDialog::Import))
        carryOut(kestrova::importProfile(profiles_, macros_, *path, [this](const MessageBoxText& question) {
            // Without an ask callback the answer to the import's question is no.
            return dialogs_.ask && dialogs_.ask(question.titleKey, question.textKey);
        }));
}

void CMS_5_Page::exportProfile()
{
    if (!dialogs_.chooseFile)
        return;
    if (const auto path = dialogs_.chooseFile(ProfileFileDialog::Export))
        carryOut(kestrova::exportProfile(profiles_, withProfileExtension(*path), [this](const std::string&) {
            // The saver has logged the reason; the user hears of it on the UI thread.
            window_.postTask([this] { showMessage(kWarningTitleKey, kExportFailTextKey); });
        }));
}

void CMS_5_Page::restoreProfile()
{
    if (dialogs_.ask && dialogs_.ask(kRestoreQuestion.titleKey, kRestoreQuestion.textKey))
        carryOut(kestrova::restoreProfile(profiles_));
}

void CMS_5_Page::openMacroEditor()
{
    if (!dialogs_.editMacros)
        return;
    // The data folder holds the store folder that holds macro.data.
    const std::filesystem::path dataFolder = macros_.filePath().parent_path().parent_path();
    // hook_ may be null. noHook_ then takes its place, so the setup has an object to refer to, and
    // the flag hook_ == nullptr tells the editor which of the two it was given.
    dialogs_.editMacros(MacroEditorSetup{macros_, hook_ ? *hook_ : noHook_, recordingClock_, *layout_,
                                         recorderMemory_, hook_ == nullptr, dataFolder});
    // The editor may have changed, renamed or removed macros that buttons still hold copies of, so
    // this has to follow its return.
    syncMacroBindings();
}

void CMS_5_Page::openMouseSettings()
{
    // bindControls hides the button when there are no commands, so an empty list needs no message
    // here.
    if (!dialogs_.startDetached || mouseSettings_.empty())
        return;
    // The commands are tried in their order until one starts, so at most one program is opened.
    for (const DesktopCommand& command : mouseSettings_) {
        QStringList arguments;
        for (const std::string& argument : command.arguments)
            arguments.append(QString::fromStdString(argument));
        if (dialogs_.startDetached(QString::fromStdString(command.program), arguments))
            return;
    }
    // The desktop has its settings, but the program that shows them is not installed.
    showMessage(kWarningTitleKey, "mouse_settings_missing_text");
}

} // namespace kestrova
