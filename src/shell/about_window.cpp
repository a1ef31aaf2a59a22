/*
 * Runs the About window: initWindow finds the controls and fills them from the settings, and
 * notify turns control events into actions. Closing is done here, while the autostart and language
 * choices are posted to the owner as messages.
 */
#include "shell/about_window.h"

#include <QLabel>

#include "common/messages.h"
#include "shell/about_bindings.h"
#include "shell/main_window_rules.h"
#include "shell/program_icon.h"
#include "shell/ui_language.h"
#include "ui/resource_manager.h"
#include "ui/qt_text.h"

namespace kestrova {

CAboutWnd::CAboutWnd(ui::ResourceManager& resources, MessageTarget& owner, AboutSettings settings,
                     std::string version)
    : WindowImplBase(resources), owner_(owner), settings_(settings), version_(std::move(version))
{
}

void CAboutWnd::initWindow()
{
    ui::PaintManager& pm = paintManager();
    exit_ = pm.find<ui::Button>("exit");
    comboLan_ = pm.find<ui::Combo>("combo_lan");
    checkStartup_ = pm.find<ui::CheckBox>("check_startup");
    versionLabel_ = pm.find<ui::Label>("version");

    // Notify::No marks these as the program's own changes, so that filling in the stored values is
    // not taken for a user's choice and posted back.
    comboLan_.select(itemOfLanguageId(settings_.languageId), ui::Notify::No);
    checkStartup_.setChecked(settings_.autostart != 0, ui::Notify::No);
    versionLabel_.setText(qt(version_));
    // The cast gives null when the control is not a QLabel, and the window then simply goes
    // without the picture.
    if (auto* picture = qobject_cast<QLabel*>(pm.findControl("about_picture").widget()))
        picture->setPixmap(programPixmap(picture->maximumWidth(), picture->devicePixelRatioF()));
}

void CAboutWnd::notify(const ui::Notification& n)
{
    const std::optional<AboutEvent> event = aboutEvent(n.kind, n.sender);
    if (!event)
        return;
    switch (*event) {
    case AboutEvent::Close: close(0); break;
    case AboutEvent::ChooseLanguage: chooseLanguage(languageIdOfItem(n.item().index)); break;
    case AboutEvent::SetAutostart: owner_.post(message::SetAutostart{checkStartup_.isChecked()}); break;
    }
}

void CAboutWnd::chooseLanguage(int languageId)
{
    // The About window shows its own choice at once; the main window applies the id from its own
    // table when it takes the message.
    resources().loadLanguage(qt(languageFile(languageId)));
    // Has to follow loadLanguage, since the texts are taken from the language loaded last.
    resources().reloadText();
    if (QWidget* w = widget())
        w->update();
    owner_.post(message::SetLanguage{languageId});
}

} // namespace kestrova
