#include "profiles/profile_name_window.h"

#include "profiles/profile_name_rules.h"
#include "ui/modal_run.h"
#include "ui/msg_window.h"
#include "ui/resource_manager.h"
#include "ui/qt_text.h"

namespace kestrova {

CMS_5_ProfileName::CMS_5_ProfileName(ui::ResourceManager& resources, std::string titleKey,
                                     std::vector<std::u16string> profileNames)
    : WindowImplBase(resources), titleKey_(std::move(titleKey)), profileNames_(std::move(profileNames))
{
}

std::optional<std::u16string> CMS_5_ProfileName::ask(ui::WindowImplBase& owner, std::string_view titleKey,
                                                     std::vector<std::u16string> profileNames)
{
    CMS_5_ProfileName dialog(owner.resources(), std::string(titleKey), std::move(profileNames));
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
    name_.setFocus();
}

void CMS_5_ProfileName::notify(const ui::Notification& n)
{
    if (n.type == ui::notify::kClick)
        onClick(n.sender);
    else if (n.is(ui::notify::kReturn, "edit_name"))
        confirm(); // Enter confirms like OK; Escape cancels through the window's own close
}

void CMS_5_ProfileName::onClick(const std::string& sender)
{
    if (sender == "btn_ok")
        confirm();
    else if (sender == "btn_cancel" || sender == "btn_exit")
        close(kProfileNameCancelled);
}

void CMS_5_ProfileName::confirm()
{
    // Taken exactly as typed: blanks and any characters are part of the name.
    const std::u16string name = name_.text().toStdU16String();
    if (const auto refusal = profileNameRefusal(checkProfileName(name, profileNames_))) {
        CMsgWnd::ask(*this, refusal->titleKey, refusal->textKey);
        return;
    }
    resultName_ = name;
    close(kProfileNameConfirmed);
}

} // namespace kestrova
