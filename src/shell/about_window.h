#pragma once
// The About window: the program's version, and the language, autostart and feedback settings.
// It changes nothing itself: each change is posted to its owner (the main window) as
// message::SetLanguage or message::SetAutostart. Modal, for one use.

#include <string>
#include <string_view>

#include "common/message_target.h"
#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova {

// What the owner hands over to show.
struct AboutSettings {
    int languageId = 2;
    int autostart = 0;
};

class CAboutWnd final : public ui::WindowImplBase {
public:
    // version: dotted, as the build and the package give it ("0.1.0"), and shown so.
    CAboutWnd(ui::ResourceManager& resources, MessageTarget& owner, AboutSettings settings, std::string version);

    std::string_view windowClassName() const override { return "AboutWnd"; }
    QString skinFile() const override { return QStringLiteral("about.xml"); }

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;

private:
    void chooseLanguage(int languageId);

    MessageTarget& owner_;
    AboutSettings settings_;
    std::string version_;
    ui::Button exit_;
    ui::Combo comboLan_;
    ui::CheckBox checkStartup_;
    ui::Label versionLabel_;
};

} // namespace kestrova
