/*
 * Asks a question in a modal box whose title and text are given as resource keys. ask() keeps the
 * box on its own stack for the whole call, and a box that cannot be created counts as a cancel.
 * initWindow() fills the controls, and notify() turns a click into the result that ends the box.
 */
#include "ui/msg_window.h"

#include <QMessageBox>

#include <cstdio>

#include "ui/resource_manager.h"
#include "ui/qt_text.h"

namespace kestrova {

CMsgWnd::CMsgWnd(ui::ResourceManager& resources, std::string titleKey, std::string textKey)
    : WindowImplBase(resources), titleKey_(std::move(titleKey)), textKey_(std::move(textKey))
{
}

int CMsgWnd::ask(ui::WindowImplBase& owner, std::string_view titleKey, std::string_view textKey)
{
    CMsgWnd box(owner.resources(), std::string(titleKey), std::string(textKey));
    if (const ui::UiStatus created = box.create(&owner, ui::WindowStyle::Dialog); !created) {
        std::fprintf(stderr, "kestrova: %s\n", created.error().toLocal8Bit().constData());
        if (owner.widget())
            QMessageBox::warning(owner.widget(), QStringLiteral("Kestrova"), created.error());
        return kMsgCancel;
    }
    box.centerWindow();
    return box.showModal();
}

void CMsgWnd::initWindow()
{
    ui::PaintManager& pm = paintManager();
    ok_ = pm.find<ui::Button>("btn_ok");
    cancel_ = pm.find<ui::Button>("btn_cancel");
    title_ = pm.find<ui::Label>("warning_title");
    text_ = pm.find<ui::Label>("warning");
    // Keys, so that the box follows a language change like every other text.
    title_.setResourceText(true);
    title_.setText(qt(titleKey_));
    text_.setResourceText(true);
    text_.setText(qt(textKey_));
    // The window title is given the looked-up text, whereas the labels hold the keys themselves.
    setTitle(resources().displayText(qt(titleKey_)));
}

void CMsgWnd::notify(const ui::Notification& n)
{
    static constexpr ControlBinding<int> kAnswers[] = {
        {ControlEvent::Click, "btn_ok", kMsgOk},
        {ControlEvent::Click, "btn_cancel", kMsgCancel},
    };
    // A notification that matches no row of the table gives no value, and the box stays open.
    if (const std::optional<int> answer = boundEvent(kAnswers, n.kind, n.sender))
        close(*answer);
}

} // namespace kestrova
