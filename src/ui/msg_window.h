#pragma once
// The program's message box: a title and a text, both language keys, and OK and Cancel. The
// result is 1 for OK and 0 for Cancel or any other way of closing it. Modal, for one use.

#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova {

inline constexpr int kMsgOk = 1;
inline constexpr int kMsgCancel = 0;

class CMsgWnd final : public ui::WindowImplBase {
public:
    CMsgWnd(ui::ResourceManager& resources, std::string titleKey, std::string textKey);

    std::string_view windowClassName() const override { return "MsgWnd"; }
    QString skinFile() const override { return QStringLiteral("msg.xml"); }

    // Shows a box modal to owner and returns its result. A box that cannot be built (its skin
    // is missing) gives kMsgCancel, so that the caller never goes on with a confirmed action.
    static int ask(ui::WindowImplBase& owner, std::string_view titleKey, std::string_view textKey);

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;

private:
    std::string titleKey_;
    std::string textKey_;
    ui::Button ok_;
    ui::Button cancel_;
    ui::Label title_;
    ui::Label text_;
};

} // namespace kestrova
