// A skin is data that users edit: a device page skin without the read-only hint still starts,
// and over a 4 kHz receiver alone its settings controls are still disabled.

#include <QPushButton>

#include <chrono>
#include <regex>

#include "page/settings_access.h"
#include "skin_copy_start.h"

namespace kestrova::test {
namespace {

using OptionalHintTest = SkinCopyStart;

TEST_F(OptionalHintTest, APageSkinWithoutTheReadOnlyHintStillDisablesTheSettings)
{
    const std::filesystem::path pageSkin = skins / "MS" / "MS_5" / "ms_5_page.xml";
    const std::string original = fileText(pageSkin);
    // The hint's whole layout item goes.
    const std::regex hintItem("<item>\\s*<widget class=\"QLabel\" name=\"" + std::string(kReadOnlyHint) +
                              "\">[\\s\\S]*?</widget>\\s*</item>");
    const std::string stripped = std::regex_replace(original, hintItem, "");
    ASSERT_NE(stripped, original);
    ASSERT_EQ(stripped.find(kReadOnlyHint), std::string::npos);
    writeFile(pageSkin, stripped);

    start({Link::Receiver4kA});
    ASSERT_TRUE(program->startupProblems().isEmpty()) << program->startupProblems().join(u'\n').toStdString();
    ASSERT_EQ(widget<QWidget>(std::string(kReadOnlyHint).c_str()), nullptr);
    ASSERT_NE(widget<QPushButton>("ms_5_apply_btn"), nullptr);

    // The receiver counts once the mouse's first battery report came through it.
    backend->simulation()->clock().advance(std::chrono::milliseconds(2100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !widget<QWidget>("ms_5_wireless_4k")->isHidden(); }, 5000));
    settle();
    EXPECT_FALSE(widget<QPushButton>("ms_5_apply_btn")->isEnabled());
    EXPECT_FALSE(widget<QWidget>("ms_5_slider_dpi_1")->isEnabled());
}

} // namespace
} // namespace kestrova::test
