#pragma once
// The colour dialog of the DPI stages and the lighting: 16 preset colours, a colour palette and
// the red, green and blue values typed in. It opens under the button that asked for it and
// changes nothing itself: the caller stores the colour when the user confirms. Modal, for one
// question.

#include <QPoint>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "page/colour_dialog_rules.h"
#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova {

inline constexpr int kColourConfirmed = 1;
inline constexpr int kColourCancelled = 0;

class CDpiColorWnd final : public ui::WindowImplBase {
public:
    // current: the colour shown first; anchor: the screen point of the dialog's top-left corner.
    CDpiColorWnd(ui::ResourceManager& resources, Argb current, QPoint anchor);

    std::string_view windowClassName() const override { return "DpiColorWnd"; }
    QString skinFile() const override { return QStringLiteral("DpiColorDialog.xml"); }

    // Opaque; what the caller stores after kColourConfirmed.
    Argb currentColor() const { return state_.current(); }

    // Opens the dialog under button (a control of owner, the main window), runs it modal to
    // owner and gives the confirmed colour; nothing when the user cancelled (or the dialog's
    // skin is missing, which is reported on stderr and to the user).
    static std::optional<Argb> ask(ui::WindowImplBase& owner, const ui::Control& button, Argb current);

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;

private:
    void onComponentEdited(ColourComponent component, ui::Edit& edit);
    void showCurrent();
    void showComponents();
    ui::Edit& editOf(ColourComponent component);

    ColourDialogState state_;
    QPoint anchor_;
    ui::Button confirm_;
    ui::Button cancel_;
    ui::Control swatch_;
    ui::ColorPalette palette_;
    ui::Edit red_;
    ui::Edit green_;
    ui::Edit blue_;
    std::array<ui::Button, kColourPresetCount> presets_;
};

} // namespace kestrova
