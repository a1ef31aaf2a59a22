// The web-site link of the main window shows only when a site is configured.

#include <QPushButton>

#include "skin_copy_start.h"

namespace kestrova::test {
namespace {

using WebsiteLinkTest = SkinCopyStart;

TEST_F(WebsiteLinkTest, IsHiddenWithoutASite)
{
    start();
    ASSERT_NE(widget<QPushButton>("btn_website"), nullptr);
    EXPECT_TRUE(widget<QPushButton>("btn_website")->isHidden());
}

TEST_F(WebsiteLinkTest, ShowsTheSiteThatCONFIGiniNames)
{
    writeFile(dir / "CONFIG.ini", "[SETTING]\nlanId=2\nWebsite=https://example.org/mouse\n");
    start();
    EXPECT_FALSE(widget<QPushButton>("btn_website")->isHidden());
}

} // namespace
} // namespace kestrova::test
