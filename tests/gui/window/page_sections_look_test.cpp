// The device page's headers and on/off settings as a user reads them: a header that folds a
// section draws a chevron that turns, not a box that fills, and a setting that is on or off shows
// its state with nothing opened, and a click on it still reaches the mouse.

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstdlib>
#include <vector>

#include "../device_page/device_page_rig.h"
#include "window_look.h"

namespace kestrova::test {
namespace {

// The pixels of the header's indicator that stand out from the background at its corner.
std::vector<bool> markOf(QWidget& window, QCheckBox& header)
{
    QStyleOptionButton option;
    option.initFrom(&header);
    const QRect box = header.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &header)
                          .translated(header.mapTo(&window, QPoint(0, 0)));
    const Picture picture = pictureOf(window);
    const Rgb background = picture.at(box.left(), box.top());
    std::vector<bool> mark;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const Rgb p = picture.at(x, y);
            mark.push_back(std::abs(p.red - background.red) + std::abs(p.green - background.green) + std::abs(p.blue - background.blue) > 60);
        }
    return mark;
}

class PageSectionsLookTest : public DevicePageFixture {};

TEST_F(PageSectionsLookTest, AHeaderDrawsAChevronThatTurnsNotABoxThatFills)
{
    for (const char* name : {"ms_5_check_dpi", "ms_5_check_lift_of_distance"}) {
        SCOPED_TRACE(name);
        auto* header = widget<QCheckBox>(name);
        ASSERT_NE(header, nullptr);
        ui::CheckBox control(pm().findControl(name));
        control.setChecked(false, ui::Notify::Yes);
        settle();
        const std::vector<bool> folded = markOf(*window->widget(), *header);
        control.setChecked(true, ui::Notify::Yes);
        settle();
        const std::vector<bool> open = markOf(*window->widget(), *header);
        ASSERT_EQ(folded.size(), open.size());

        int foldedInk = 0, openInk = 0, shared = 0;
        for (std::size_t i = 0; i < folded.size(); ++i) {
            foldedInk += folded[i];
            openInk += open[i];
            shared += folded[i] && open[i];
        }
        ASSERT_GT(foldedInk, 4) << "the folded header draws no mark";
        ASSERT_GT(openInk, 4) << "the open header draws no mark";
        // A check box's checked mark covers its unchecked outline and has more ink; a chevron
        // turned keeps its ink and leaves most of its old place.
        EXPECT_LT(shared, foldedInk * 6 / 10) << "the open mark covers the folded one: it reads as a box filled in";
        EXPECT_LT(openInk, foldedInk * 3 / 2) << "the open mark has far more ink than the folded one";
        EXPECT_LT(foldedInk, openInk * 3 / 2);
    }
}

struct OnOffRow {
    const char* off;
    const char* on;
    int ProfileConfig::*field;
    std::uint8_t SensorOptions::*onMouse;
};

TEST_F(PageSectionsLookTest, AnOnOffSettingShowsItsStateWithNothingOpenedAndAClickReachesTheMouse)
{
    const ProfileConfig start = selected();
    for (const OnOffRow& row : {OnOffRow{"ms_5_option_ripple_control_1", "ms_5_option_ripple_control_2",
                                         &ProfileConfig::rippleControl, &SensorOptions::ripple},
                                OnOffRow{"ms_5_option_angle_snap_1", "ms_5_option_angle_snap_2",
                                         &ProfileConfig::angleSnap, &SensorOptions::angleSnap},
                                OnOffRow{"ms_5_option_motion_sync_1", "ms_5_option_motion_sync_2",
                                         &ProfileConfig::motionSync, &SensorOptions::motionSync}}) {
        SCOPED_TRACE(row.on);
        auto* off = widget<QAbstractButton>(row.off);
        auto* on = widget<QAbstractButton>(row.on);
        ASSERT_TRUE(off && on);
        const bool wasOn = start.*row.field == 1;
        EXPECT_TRUE(on->isVisibleTo(window->widget()) && off->isVisibleTo(window->widget()))
            << "the setting's state is hidden until a header is opened";
        EXPECT_EQ(on->isChecked(), wasOn);
        EXPECT_EQ(off->isChecked(), !wasOn);

        recorder->clear();
        ui::Option(pm().findControl(wasOn ? row.off : row.on)).select(ui::Notify::Yes);
        idle();
        EXPECT_EQ(selected().*row.field, wasOn ? 0 : 1);
        EXPECT_EQ(mouse().sensor.*row.onMouse, wasOn ? 0 : 1);
        EXPECT_EQ(on->isChecked(), !wasOn);
        EXPECT_TRUE(on->isVisibleTo(window->widget()));
    }
}

} // namespace
} // namespace kestrova::test
