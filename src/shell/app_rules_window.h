#pragma once
// "Switch profiles by application": the rules in order (the first that matches wins), a rule
// added from a window open now or by its typed id, moved up or down, removed; the profile for
// every other window; which source reports the window in front, or why none can; on GNOME, the
// extension's installation. Every change takes effect and is saved at once. Modal, for one use.

#include <string_view>
#include <vector>

#include "profiles/app_rules.h"
#include "ui/controls.h"
#include "ui/list_control.h"
#include "ui/window_impl_base.h"

namespace kestrova {

class AppSwitching;

class CAppRulesWnd final : public ui::WindowImplBase {
public:
    CAppRulesWnd(ui::ResourceManager& resources, AppSwitching& switching);

    std::string_view windowClassName() const override { return "AppRulesWnd"; }
    QString skinFile() const override { return QStringLiteral("app_rules.xml"); }

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;

private:
    void fillRules();
    void fillSource();
    void addRule();
    void moveSelected(int by);
    void removeSelected();
    void chooseDefault(int item);
    void installGnomeExtension();
    void change(AppRules rules);
    QString text(std::string_view key);

    AppSwitching& switching_;
    std::vector<std::u16string> profiles_;
    std::vector<FocusedWindow> windows_;
    ui::List list_;
    ui::Combo windowChoice_;
    ui::Edit appId_;
    ui::Combo profileChoice_;
    ui::Combo defaultChoice_;
    ui::Label source_;
    ui::Label unavailable_;
    ui::Label problem_;
};

} // namespace kestrova
