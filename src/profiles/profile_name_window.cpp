/*
 * Asks the user for a profile name in a modal dialog. ask builds the dialog, runs it and returns
 * the name only after a confirmed close; initWindow binds the controls, and notify routes button
 * events to confirm or to a cancelling close. The list of names is handed over when the dialog is
 * built and does not follow later changes, so addProfile and renameProfile check the name again
 * under the lock.
 */
#include "profiles/profile_name_window.h"

#include "profiles/profile_name_bindings.h"
#include "profiles/profile_name_rules.h"
#include "ui/modal_run.h"
#include "ui/msg_window.h"
#include "ui/resource_manager.h"
#include "ui/qt_text.h"

namespace kestrova {

// Only stores the arguments; the control members are bound in initWindow, so nothing may use them
// before that has run.
CMS_5_ProfileName::CMS_5_ProfileName(ui::ResourceManager& resources, std::string titleKey,
                                     std::vector<std::u16string> profileNames, std::u16string shownName)
    : WindowImplBase(resources),
      titleKey_(std::move(titleKey)),
      profileNames_(std::move(profileNames)),
      shownName_(std::move(shownName))
{
}

std::optional<std::u16string> CMS_5_ProfileName::ask(ui::WindowImplBase& owner, std::string_view titleKey,
                                                     std::vector<std::u16string> profileNames,
                                                     std::u16string shownName)
{
    CMS_5_ProfileName dialog(owner.resources(), std::string(titleKey), std::move(profileNames), std::move(shownName));
    // Every other result counts as a cancel, so a dialog that could not run gives no name either.
    if (ui::runModal(dialog, owner) != kProfileNameConfirmed)
        return std::nullopt;
    return dialog.resultName();
}

void CMS_5_ProfileName::initWindow()
{
    ui::PaintManager& pm = paintManager();
    ok_ = pm.find<ui::Button>("btn_ok");
    cancel_ = pm.find<ui::Button>("btn_cancel");
    exit_ = pm.find<ui::Button>("btn_exit");
    title_ = pm.find<ui::Label>("title_string");
    name_ = pm.find<ui::Edit>("edit_name");
    // A key, so that the title follows a language change like the skin's own texts.
    title_.setResourceText(true);
    title_.setText(qt(titleKey_));
    setTitle(resources().displayText(qt(titleKey_)));
    // Selected, so that typing replaces it and an arrow key keeps it for editing.
    name_.setText(QString::fromStdU16String(shownName_));
    name_.setSelection(0, -1);
    name_.setFocus();
}

void CMS_5_ProfileName::notify(const ui::Notification& n)
{
    const std::optional<ProfileNameEvent> event = profileNameEvent(n.kind, n.sender);
    // Events without an entry in the binding table are ignored.
    if (!event)
        return;
    switch (*event) {
    case ProfileNameEvent::Confirm: confirm(); break;
    case ProfileNameEvent::Cancel: close(kProfileNameCancelled); break;
    }
}

void CMS_5_ProfileName::confirm()
{
    // Taken exactly as typed: blanks and any characters are part of the name.
    const std::u16string name = name_.text().toStdU16String();
    // A refusal returns without closing, so the typed text stays in the field for correction and
    // resultName_ stays as it was.
    if (const auto refusal = profileNameRefusal(checkProfileName(name, profileNames_))) {
        CMsgWnd::ask(*this, refusal->titleKey, refusal->textKey);
        return;
    }
    // Stored before the close, because ask reads it as soon as runModal reports the confirmed
    // result.
    resultName_ = name;
    close(kProfileNameConfirmed);
}

} // namespace kestrova
