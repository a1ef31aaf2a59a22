#pragma once
// The select-macro dialog: which macro of the list a button plays and how (a number of times,
// while held, or until pressed again). Modal, for one question.

#include <optional>

#include "page/button_assignment.h"
#include "ui/controls.h"
#include "ui/list_control.h"
#include "ui/window_impl_base.h"

namespace kestrova {

class MacroList;

inline constexpr int kSelectMacroConfirmed = 1;
inline constexpr int kSelectMacroCancelled = 0;

class CMS_5_SelectMacro final : public ui::WindowImplBase {
public:
    // macros must outlive the dialog.
    CMS_5_SelectMacro(ui::ResourceManager& resources, const MacroList& macros, MacroChoice shown);

    std::string_view windowClassName() const override { return "MS_5_SelectMacro"; }
    QString skinFile() const override { return QStringLiteral("MS/MS_5/selectmacro.xml"); }

    const MacroChoice& choice() const { return choice_; }

    // Runs the dialog modal to owner, centred on it: the choice when confirmed, nothing when
    // cancelled (or when its skin is missing, which is reported).
    static std::optional<MacroChoice> ask(ui::WindowImplBase& owner, const MacroList& macros, const MacroChoice& shown);

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;

private:
    void showOkState();
    void showPlayMode();
    void readRepeatCount();

    const MacroList& macros_;
    MacroChoice choice_;
    ui::List list_;
    ui::Button ok_;
    ui::Container loopTime_;
    ui::Edit count_;
};

} // namespace kestrova
