/*
 * Shows a small window with the DPI value and, when given, the stage's number on its colour.
 * DpiPopup holds at most one CDPIMsg: show() either updates the open window or creates a new one,
 * as state_ decides, and onTimer() or close() removes it. state_ is also told when creation fails,
 * so that it does not count on a window that is not there.
 */
#include "page/dpi_msg_window.h"

#include "page/screen_geometry.h"
#include "ui/qt_text.h"

namespace kestrova {

namespace {

// Qt's right() and bottom() are the last pixel inside; the placement rules count the edge.
ScreenRect screenRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

} // namespace

CDPIMsg::CDPIMsg(ui::ResourceManager& resources, QString text, std::optional<DpiPopupStage> stage, QRect workArea)
    : WindowImplBase(resources), text_(std::move(text)), stage_(stage), workArea_(workArea)
{
}

void CDPIMsg::initWindow()
{
    label_ = paintManager().find<ui::Label>("dpi_label");
    stageLabel_ = paintManager().find<ui::Label>("dpi_stage");
    // Done before the check for label_, so the stage label is set up even in a skin that lacks the
    // DPI label.
    setStage(stage_);
    // A skin without the label keeps the window as the skin made it.
    if (!label_)
        return;
    label_.setText(text_);
    const WindowPlacement place = dpiPopupPlacement(screenRect(workArea_));
    setWindowRect(QRect(place.x, place.y, place.width, place.height));
}

void CDPIMsg::setText(const QString& text)
{
    text_ = text;
    label_.setText(text);
}

void CDPIMsg::setStage(std::optional<DpiPopupStage> stage)
{
    stage_ = stage;
    if (!stageLabel_)
        return;
    // Without a stage the label is only hidden; its old number and colour stay until the next
    // stage replaces them.
    stageLabel_.setVisible(stage.has_value());
    if (!stage)
        return;
    stageLabel_.setText(QString::number(stage->number));
    // The class picks the number's colour; setting the background restyles the label with it.
    stageLabel_.widget()->setProperty(
        "class", darkTextReadsOn(stage->colour) ? QStringLiteral("dpi-stage on-light") : QStringLiteral("dpi-stage on-dark"));
    stageLabel_.setBkColor(stage->colour);
}

DpiPopup::DpiPopup(ui::ResourceManager& resources, MessageTarget& timers, WorkArea workArea)
    : resources_(resources), workArea_(std::move(workArea)), state_(timers)
{
}

DpiPopup::~DpiPopup() { close(); }

ui::UiStatus DpiPopup::show(int dpiUnits, std::optional<DpiPopupStage> stage)
{
    const QString text = qt(dpiPopupText(dpiUnits));
    // An update also needs a window to write to; without one the code goes on and creates it.
    if (state_.report() == DpiPopupAction::Update && popup_) {
        popup_->setText(text);
        popup_->setStage(stage);
        return {};
    }
    auto popup = std::make_unique<CDPIMsg>(resources_, text, stage, workArea_());
    if (ui::UiStatus created = popup->create(nullptr, ui::WindowStyle::TopmostTool); !created) {
        state_.closed();
        return created;
    }
    popup->show();
    // Kept only once it has been created and shown. After a failed create() the local pointer
    // destroys the new window and popup_ is unchanged.
    popup_ = std::move(popup);
    return {};
}

bool DpiPopup::onTimer(TimerId id)
{
    // False means the timer is not the popup's, and the caller can offer it elsewhere.
    if (!state_.onTimer(id))
        return false;
    if (popup_)
        popup_->close();
    popup_.reset();
    return true;
}

// Also works when no window is open, as the destructor calls it in every case; state_ is reset
// either way.
void DpiPopup::close()
{
    if (popup_)
        popup_->close();
    popup_.reset();
    state_.closed();
}

} // namespace kestrova
