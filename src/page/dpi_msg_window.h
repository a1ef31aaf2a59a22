#pragma once
// The DPI popup: a small window above all others, in the lower right of the work area and out
// of the task bar, that shows the DPI the mouse reported ("dpi_label" in "DPImsg.xml") beside
// the stage's number on the stage's colour ("dpi_stage"); and the popup as the main
// window keeps it: at most one, created by the first report, refreshed by later ones and closed
// two seconds after the last (TimerId::DpiPopupClose, on the main window).

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "common/message_target.h"
#include "page/dpi_popup_rules.h"
#include "page/dpi_popup_text.h"
#include "ui/controls.h"
#include "ui/ui_status.h"
#include "ui/window_impl_base.h"

namespace kestrova {

class CDPIMsg final : public ui::WindowImplBase {
public:
    // workArea: the screen area the popup sits in the corner of.
    CDPIMsg(ui::ResourceManager& resources, QString text, std::optional<DpiPopupStage> stage, QRect workArea);

    std::string_view windowClassName() const override { return "DPIWnd"; }
    QString skinFile() const override { return QStringLiteral("DPImsg.xml"); }

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // No stage hides the stage's mark.
    void setStage(std::optional<DpiPopupStage> stage);

protected:
    void initWindow() override;

private:
    QString text_;
    std::optional<DpiPopupStage> stage_;
    QRect workArea_;
    ui::Label label_;
    ui::Label stageLabel_;
};

class DpiPopup {
public:
    using WorkArea = std::function<QRect()>;

    // timers: where TimerId::DpiPopupClose runs (the program's runtime, a fake in tests). The
    // popup belongs to no window: it shows while the program has none.
    DpiPopup(ui::ResourceManager& resources, MessageTarget& timers, WorkArea workArea = ui::primaryWorkArea);
    ~DpiPopup();
    DpiPopup(const DpiPopup&) = delete;
    DpiPopup& operator=(const DpiPopup&) = delete;

    // A DPI report (units of 50), with the stage the mouse went to when it is known. A popup
    // whose skin cannot be loaded gives the failure, and no popup.
    ui::UiStatus show(int dpiUnits, std::optional<DpiPopupStage> stage = std::nullopt);
    // A timer of the owner fired: true when it was TimerId::DpiPopupClose, and the popup is gone.
    bool onTimer(TimerId id);
    // Closes the popup now (at exit); the close timer stops.
    void close();

    // The popup shown, or null.
    CDPIMsg* window() const { return popup_.get(); }

private:
    ui::ResourceManager& resources_;
    WorkArea workArea_;
    DpiPopupState state_;
    std::unique_ptr<CDPIMsg> popup_;
};

} // namespace kestrova
