// The mouse drawing under the program's style: its colours come from the style sheet and the
// palette, its callouts from the skin.

#include <QPushButton>

#include "../device_page/device_page_rig.h"
#include "ui/mouse_view_widget.h"
#include "ui/program_style.h"

namespace kestrova::test {
namespace {

using MouseViewLookTest = DevicePageFixture;

TEST_F(MouseViewLookTest, TakesItsColoursFromTheStyleSheetAndItsCalloutsFromTheSkin)
{
    auto* view = widget<ui::MouseViewWidget>("ms_5_mouse_view");
    ASSERT_NE(view, nullptr);
    view->ensurePolished();
    EXPECT_EQ(view->lineColour(), QColor(0x3a, 0x40, 0x4c));
    EXPECT_EQ(view->accentColour(), QColor(0x3f, 0xb8, 0xa8));
    EXPECT_EQ(view->badgeColour(), ui::programPalette().color(QPalette::Button));
    for (int button = 1; button <= 18; ++button)
        ASSERT_NE(view->callout(button), nullptr) << button;
    EXPECT_EQ(view->callout(19), nullptr);
    EXPECT_EQ(view->callout(12)->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(view->callout(13)->focusPolicy(), Qt::NoFocus);
}

// Items the widget cannot place are left out; the others keep their places.
TEST(MouseViewCallouts, AnItemThatCannotBePlacedIsLeftOut)
{
    ui::MouseViewWidget view(QString{});
    view.setCalloutName(QStringLiteral("key_"));
    view.setClickable(1);
    view.setCallouts(QStringLiteral("1 L 0 10,20; 2 X 1 5,5; 3 R 1; 4 R one 1,1; 1 R 2 3,3; 5 R 1 30,40"));
    ASSERT_NE(view.callout(1), nullptr);
    EXPECT_EQ(view.callout(1)->objectName(), QStringLiteral("key_1"));
    EXPECT_EQ(view.callout(1)->focusPolicy(), Qt::StrongFocus);
    for (int bad : {2, 3, 4})
        EXPECT_EQ(view.callout(bad), nullptr) << bad;
    ASSERT_NE(view.callout(5), nullptr);
    EXPECT_EQ(view.callout(5)->focusPolicy(), Qt::NoFocus);
    view.resize(view.sizeHint());
    EXPECT_GT(view.callout(5)->x(), view.callout(1)->x()) << "the right column";
}

} // namespace
} // namespace kestrova::test
