// Every language fits: at the default size of each window, no text of a label, button, check
// box or combo box is elided or cut, with every section of the device page open.

#include "../device_page/device_page_rig.h"
#include "profiles/profile_name_window.h"
#include "shell/about_window.h"
#include "text_fit.h"
#include "ui/msg_window.h"

namespace kestrova::test {
namespace {

struct Language {
    int id;
    const char* name;
};

constexpr Language kLanguages[] = {{1, "Chinese"}, {2, "English"}, {3, "Turkish"}, {4, "Vietnamese"}};

class TextFitTest : public DevicePageFixture, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        DevicePageFixture::SetUp();
        if (HasFatalFailure())
            return;
        program->post(message::SetLanguage{GetParam().id});
        settle();
        // Every section open, so that every control is laid out.
        openEverySection();
        window->widget()->resize(1200, 780); // the main skin's size
        settle();
    }

    void expectAllFit(QWidget& root, const char* what)
    {
        root.show();
        settle();
        const std::string cut = textsCut(root);
        EXPECT_TRUE(cut.empty()) << what << " in " << GetParam().name << ":\n" << cut;
    }
};

TEST_P(TextFitTest, TheMainWindowAndItsPageInEveryLightingMode)
{
    for (int mode : {1, 2}) {
        ui::Combo(pm().findControl("ms_5_combo_light")).select(mode, ui::Notify::Yes);
        settle();
        expectAllFit(*window->widget(), mode == 1 ? "the main window, brightness shown" : "the main window, speed shown");
    }
}

TEST_P(TextFitTest, TheAboutWindowTheMessageBoxAndTheNameDialog)
{
    CAboutWnd about(resources, *window, AboutSettings{GetParam().id, 0}, "1.0.0.1");
    ASSERT_TRUE(about.create(window, ui::WindowStyle::Dialog).ok());
    expectAllFit(*about.widget(), "the About window");

    CMsgWnd box(resources, "warning_title_text", "delete_profile_text");
    ASSERT_TRUE(box.create(window, ui::WindowStyle::Dialog).ok());
    expectAllFit(*box.widget(), "the message box");

    CMS_5_ProfileName name(resources, "profile_name_2_text", {});
    ASSERT_TRUE(name.create(window, ui::WindowStyle::Tool).ok());
    expectAllFit(*name.widget(), "the profile name dialog");
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& l) { return std::string(l.param.name); });

} // namespace
} // namespace kestrova::test
