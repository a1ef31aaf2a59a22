#pragma once
// The profile name dialog: asks for the name of a new profile or the new name of the current
// one. It refuses an empty name, one longer than a profile holds and one that a profile of the
// list already has (any case, the renamed one included) with a message box, and stays open until
// a name is accepted or the user cancels. Modal, for one question.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova {

inline constexpr int kProfileNameConfirmed = 1;
inline constexpr int kProfileNameCancelled = 0;

class CMS_5_ProfileName final : public ui::WindowImplBase {
public:
    // titleKey: kNewProfileTitleKey or kRenameProfileTitleKey; profileNames: every profile's
    // name, for the duplicate test; shownName: the name the field starts with, selected.
    CMS_5_ProfileName(ui::ResourceManager& resources, std::string titleKey, std::vector<std::u16string> profileNames,
                      std::u16string shownName = {});

    std::string_view windowClassName() const override { return "MS_5_ProfileName"; }
    QString skinFile() const override { return QStringLiteral("MS/MS_5/profilename.xml"); }

    // The accepted name; empty unless the dialog closed with kProfileNameConfirmed.
    const std::u16string& resultName() const { return resultName_; }

    // Runs the dialog modal to owner, centred on it: the accepted name, or nothing when the
    // user cancelled (or the dialog's skin is missing, which is reported on stderr and to the
    // user).
    static std::optional<std::u16string> ask(ui::WindowImplBase& owner, std::string_view titleKey,
                                             std::vector<std::u16string> profileNames, std::u16string shownName = {});

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;

private:
    void confirm();

    std::string titleKey_;
    std::vector<std::u16string> profileNames_;
    std::u16string shownName_;
    std::u16string resultName_;
    ui::Button ok_;
    ui::Button cancel_;
    ui::Button exit_;
    ui::Label title_;
    ui::Edit name_;
};

} // namespace kestrova
