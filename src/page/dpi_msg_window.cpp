#include "page/dpi_msg_window.h"

#include "page/dpi_popup_text.h"
#include "page/screen_geometry.h"
#include "ui/qt_text.h"

namespace kestrova {

namespace {

// Qt's right() and bottom() are the last pixel inside; the placement rules count the edge.
ScreenRect screenRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

} // namespace

CDPIMsg::CDPIMsg(ui::ResourceManager& resources, QString text, QRect workArea)
    : WindowImplBase(resources), text_(std::move(text)), workArea_(workArea)
{
}

void CDPIMsg::initWindow()
{
    label_ = paintManager().find<ui::Label>("dpi_label");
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

DpiPopup::DpiPopup(ui::ResourceManager& resources, MessageTarget& timers, WorkArea workArea)
    : resources_(resources), workArea_(std::move(workArea)), state_(timers)
{
}

DpiPopup::~DpiPopup() { close(); }

ui::UiStatus DpiPopup::show(std::uintptr_t wParam, std::intptr_t lParam)
{
    const QString text = qt(dpiPopupText(wParam, lParam));
    if (state_.report() == DpiPopupAction::Update && popup_) {
        popup_->setText(text);
        return {};
    }
    auto popup = std::make_unique<CDPIMsg>(resources_, text, workArea_());
    if (ui::UiStatus created = popup->create(nullptr, ui::WindowStyle::TopmostTool); !created) {
        state_.closed();
        return created;
    }
    popup->show();
    popup_ = std::move(popup);
    return {};
}

bool DpiPopup::onTimer(unsigned id)
{
    if (!state_.onTimer(id))
        return false;
    if (popup_)
        popup_->close();
    popup_.reset();
    return true;
}

void DpiPopup::close()
{
    if (popup_)
        popup_->close();
    popup_.reset();
    state_.closed();
}

} // namespace kestrova
