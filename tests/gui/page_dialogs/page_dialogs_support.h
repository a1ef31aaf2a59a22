#pragma once
// What the page dialog suites share: the real skin folder and language files, a window that
// opens the dialogs, and a way to answer the message box a dialog opens inside its own modal
// run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string_view>

#include "ui/resource_manager.h"
#include "ui/window_impl_base.h"

namespace kestrova::test {

inline QString skinFolder() { return QStringLiteral(KESTROVA_SOURCE_DIR "/res"); }

// A main window stand-in: 640 x 400 with "ms_5_btn_light_color" at 320, 120 (40 x 24).
class OwnerWindow final : public ui::WindowImplBase {
public:
    using WindowImplBase::WindowImplBase;
    std::string_view windowClassName() const override { return "OwnerWnd"; }
    QString skinFile() const override { return QStringLiteral(KESTROVA_GUI_SUITE_DIR "/skins/owner.xml"); }
};

template <class W>
W* child(QWidget* window, const char* name)
{
    return window ? window->findChild<W*>(QLatin1String(name)) : nullptr;
}

// The shown top-level window of a window class (its object name), or null.
inline QWidget* shownWindow(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(className) && w->isVisible())
            return w;
    return nullptr;
}

// Answers the next message box with OK and keeps its text. Arm it before the action that may
// open the box: the box runs its own modal loop, in which the answer comes.
class MessageBoxAnswer {
public:
    MessageBoxAnswer()
    {
        timer_.setSingleShot(true);
        timer_.callOnTimeout([this] {
            QWidget* box = shownWindow("MsgWnd");
            if (!box)
                return;
            ++shown;
            title = child<QLabel>(box, "warning_title")->text();
            text = child<QLabel>(box, "warning")->text();
            child<QPushButton>(box, "btn_ok")->click();
        });
    }
    void arm() { timer_.start(0); }

    int shown = 0;
    QString title;
    QString text;

private:
    QTimer timer_; // stops with the answer, so that a box never answered leaves nothing behind
};

class PageDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok()); }

    // The owner, shown at topLeft.
    void openOwner(QPoint topLeft = {300, 200})
    {
        const ui::UiStatus created = owner.create(nullptr, ui::WindowStyle::Main);
        ASSERT_TRUE(created.ok()) << created.error().toStdString();
        owner.move(topLeft);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.widget()));
    }

    ui::ResourceManager resources{skinFolder()};
    OwnerWindow owner{resources};
};

} // namespace kestrova::test
