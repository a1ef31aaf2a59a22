// The program's icon as the tray and the window manager take it: the sizes it offers, each drawn
// when asked for (the tray keeps its icon for the whole run, so the icon keeps no pictures).

#include <gtest/gtest.h>

#include <QImage>

#include "shell/program_icon.h"

namespace kestrova::test {
namespace {

TEST(ProgramIcon, EverySizeAskedForIsTheTileDrawnAtThatSize)
{
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
    // 22 and 44 are what a panel asks for most, between the sizes offered.
    for (const int side : {16, 22, 44, 64, 256}) {
        SCOPED_TRACE(side);
        const QImage picture = icon.pixmap(QSize(side, side)).toImage();
        ASSERT_EQ(picture.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(picture.pixel(side / 2, side - 2)), 255) << "the tile, under the mouse's body";
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "a rounded corner";
        EXPECT_NE(picture.pixel(side / 2, side / 2), picture.pixel(side / 2, side - 2)) << "the mouse on the tile";
    }
    // On a screen of twice the density, a picture of twice the pixels.
    const QPixmap sharp = icon.pixmap(QSize(22, 22), 2.0);
    EXPECT_EQ(sharp.size(), QSize(44, 44));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
}

} // namespace
} // namespace kestrova::test
