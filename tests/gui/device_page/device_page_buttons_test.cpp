// The buttons section of the device page: the mouse drawing with one callout per button, each
// showing what the button does.

#include <QEnterEvent>
#include <QPushButton>

#include "device_page_rig.h"
#include "macros/macro_list.h"
#include "protocol/button_functions.h"
#include "profiles/profile_store.h"
#include "sim/virtual_mouse.h"
#include "ui/mouse_view_widget.h"

namespace kestrova::test {
namespace {

using DevicePageButtonsTest = DevicePageFixture;

TEST_F(DevicePageButtonsTest, TheDrawingHasEveryButtonsCalloutApartShowingItsFunction)
{
    auto* view = widget<ui::MouseViewWidget>("ms_5_mouse_view");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasDrawing());
    view->resize(view->sizeHint());
    settle();

    std::vector<QRect> placed;
    for (int button = 1; button <= 18; ++button) {
        SCOPED_TRACE(button);
        QWidget* found = pm().findControl("ms_5_btn_key_" + std::to_string(button)).widget();
        ASSERT_EQ(found, view->callout(button)) << "the page finds the callout by its name";
        const QRect r = found->geometry();
        EXPECT_TRUE(view->rect().contains(r)) << "inside the view";
        for (const QRect& other : placed)
            EXPECT_FALSE(r.intersects(other)) << "overlaps another callout";
        placed.push_back(r);
        EXPECT_EQ(found->focusPolicy() != Qt::NoFocus, button <= 12) << "only the first twelve take part";
    }
    // Defaults of a new profile, in the current language.
    EXPECT_EQ(text("ms_5_btn_key_1"), QStringLiteral("Left click"));
    EXPECT_EQ(text("ms_5_btn_key_10"), QStringLiteral("Sniper button"));
    EXPECT_EQ(text("ms_5_btn_key_17"), QStringLiteral("Scroll up"));
    EXPECT_EQ(text("ms_5_btn_key_6"), QStringLiteral("Disabled"));
}

TEST_F(DevicePageButtonsTest, TheHoveredAndTheOpenCalloutAreMarked)
{
    auto* view = widget<ui::MouseViewWidget>("ms_5_mouse_view");
    ASSERT_NE(view, nullptr);
    QPushButton* fourth = view->callout(4);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), fourth->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(fourth, &enter);
    EXPECT_EQ(view->hoveredButton(), 4);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(fourth, &leave);
    EXPECT_EQ(view->hoveredButton(), 0);

    view->setOpenButton(7);
    EXPECT_TRUE(view->callout(7)->property("open").toBool());
    view->setOpenButton(2);
    EXPECT_FALSE(view->callout(7)->property("open").toBool()) << "one open callout at a time";
    EXPECT_TRUE(view->callout(2)->property("open").toBool());
    view->setOpenButton(0);
    EXPECT_FALSE(view->callout(2)->property("open").toBool());
}

TEST_F(DevicePageButtonsTest, AfterTheMacroListChangedAButtonWhoseMacroIsGoneIsResetAndSent)
{
    MacroRecord kept;
    setMacroName(kept, u"Kept");
    window->macros().append(kept);
    window->runtime()->profiles().withLock([](ProfileStore& store, ProfileConfig&) {
        ButtonBinding& gone = buttonSlot(store.selectedRecord(), 3);
        gone.functionCode = kFunctionMacro;
        setWideText(gone.macroName, u"Deleted");
        ButtonBinding& renamed = buttonSlot(store.selectedRecord(), 5);
        renamed.functionCode = kFunctionMacro;
        setWideText(renamed.macroName, u"KEPT");
    });
    page->syncMacroBindings();
    EXPECT_THAT(recorder->log, ::testing::ElementsAre("apply"));
    idle();

    EXPECT_EQ(buttonSlot(selected(), 3).functionCode, 3);
    EXPECT_EQ(text("ms_5_btn_key_3"), QStringLiteral("Middle click"));
    EXPECT_EQ(text("ms_5_btn_key_5"), QStringLiteral("Macro Kept"));
    const DeviceState mouse = backend->simulation()->mouse().state();
    EXPECT_EQ(mouse.buttons[2], (ButtonTriple{4, 0, 0})) << "wheel click reached the mouse";
    EXPECT_EQ(mouse.buttons[4].type, 18) << "button 5 plays a macro";
}

} // namespace
} // namespace kestrova::test
