// The About window, the message box, and a start with a broken skin folder.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "common/messages.h"
#include "shell/about_window.h"
#include "shell/main_window_rules.h"
#include "ui/msg_window.h"
#include "shell_test_support.h"
#include "support/recording_target.h"

namespace kestrova::test {
namespace {

using ::testing::ElementsAre;

// Checks the About window and the message box against the real skin folder, and the program's
// start against a damaged copy of it. Tests find controls by type and object name through child(),
// which gives null when there is none; one test uses that to prove a check box absent. The About
// window reports to a recording owner, while the language it picks shows in the ResourceManager
// shared with the fixture. Tests of a modal run queue the closing action before showModal(),
// because that call returns once the window has closed.
template <class W>
W* child(ui::WindowImplBase& window, const char* name)
{
    return window.widget()->findChild<W*>(QLatin1String(name));
}

class AboutWindowTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no test compares texts
    // without a loaded language.
    void SetUp() override { ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok()); }

    std::unique_ptr<CAboutWnd> open(AboutSettings settings, std::string version = "1.0.0.1")
    {
        // Resources and owner are fixture members, so they outlive the window, which a test holds
        // in a local variable.
        auto about = std::make_unique<CAboutWnd>(resources, owner, settings, std::move(version));
        const ui::UiStatus created = about->create(nullptr, ui::WindowStyle::Dialog);
        // A fatal ASSERT would not compile here, because it returns without a value and this
        // function has to return the window.
        EXPECT_TRUE(created.ok()) << created.error().toStdString();
        about->show();
        return about;
    }

    ui::ResourceManager resources{skinFolder()};
    RecordingTarget owner;
};

TEST_F(AboutWindowTest, ShowsTheSettingsItWasGivenAndTheVersion)
{
    // Language ids count from 1 and combo rows from 0: id 1 selects row 0, and id 3 further down
    // selects row 2. The second setting, 1 or 0, decides the startup check box.
    auto about = open({1, 1}, "0.1.0");
    EXPECT_EQ(child<QComboBox>(*about, "combo_lan")->currentIndex(), 0);
    EXPECT_TRUE(child<QCheckBox>(*about, "check_startup")->isChecked());
    // The Feedback setting is kept in CONFIG.ini, but changes nothing the user could see.
    EXPECT_EQ(child<QCheckBox>(*about, "check_window_feedback"), nullptr);
    EXPECT_EQ(child<QLabel>(*about, "version")->text(), QStringLiteral("0.1.0")) << "the version as the package has it";
    EXPECT_TRUE(owner.posts().empty()) << "showing the settings posts nothing";

    auto other = open({3, 0}, "2.300.7");
    EXPECT_EQ(child<QComboBox>(*other, "combo_lan")->currentIndex(), 2);
    EXPECT_FALSE(child<QCheckBox>(*other, "check_startup")->isChecked());
    EXPECT_EQ(child<QLabel>(*other, "version")->text(), QStringLiteral("2.300.7"));
}

TEST_F(AboutWindowTest, PostsEachChangeToItsOwner)
{
    auto about = open({2, 0});
    child<QCheckBox>(*about, "check_startup")->click();
    child<QCheckBox>(*about, "check_startup")->click();
    // Row 2 stands for id 3. The language file is read back with no event loop run in between, so
    // the window has to load the language during the index change itself.
    child<QComboBox>(*about, "combo_lan")->setCurrentIndex(2);
    EXPECT_EQ(resources.languageFile(), QStringLiteral("lan/TR.xml"));
    child<QComboBox>(*about, "combo_lan")->setCurrentIndex(3);
    EXPECT_THAT(owner.posts(), ElementsAre(Message{message::SetAutostart{true}}, Message{message::SetAutostart{false}},
                                           Message{message::SetLanguage{3}}, Message{message::SetLanguage{4}}));
    // The About window shows its own choice at once: the fourth language is Vietnamese.
    EXPECT_EQ(resources.languageFile(), QStringLiteral("lan/YUENAN.xml"));
    EXPECT_EQ(child<QLabel>(*about, "about_title_bar_title")->text(), QStringLiteral("Giới thiệu Kestrova"));
}

TEST_F(AboutWindowTest, ItsCloseButtonEndsTheModalRun)
{
    auto about = open({2, 0});
    // Queued first, because showModal() blocks; the task runs inside the modal loop and ends it.
    about->postTask([&] { child<QPushButton>(*about, "exit")->click(); });
    EXPECT_EQ(about->showModal(), 0);
    EXPECT_TRUE(about->isClosed());
}

class MsgWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok()); }
    ui::ResourceManager resources{skinFolder()};
};

TEST_F(MsgWindowTest, OkGivesOneAndEveryOtherWayOfClosingGivesZero)
{
    const std::pair<const char*, int> cases[] = {{"btn_ok", kMsgOk}, {"btn_cancel", kMsgCancel}, {"escape", kMsgCancel}};
    for (const auto& [action, expected] : cases) {
        // A run leaves its box closed, so each way of closing gets a new box.
        CMsgWnd box(resources, "warning_title_text", "no_device_title_text");
        ASSERT_TRUE(box.create(nullptr, ui::WindowStyle::Dialog).ok());
        // The task owns a copy of the action name. It may hold the box by reference, since it runs
        // during showModal() below, while the box still exists.
        box.postTask([&box, action = std::string(action)] {
            if (action == "escape")
                QTest::keyClick(box.widget(), Qt::Key_Escape);
            else
                child<QPushButton>(box, action.c_str())->click();
        });
        EXPECT_EQ(box.showModal(), expected) << action;
    }
}

TEST_F(MsgWindowTest, ShowsItsTitleAndTextKeysInTheCurrentLanguage)
{
    CMsgWnd box(resources, "warning_title_text", "no_device_title_text");
    ASSERT_TRUE(box.create(nullptr, ui::WindowStyle::Dialog).ok());
    EXPECT_EQ(child<QLabel>(box, "warning_title")->text(), QStringLiteral("Warning"));
    EXPECT_EQ(child<QLabel>(box, "warning")->text(), QStringLiteral("No mouse connected"));
    // Loading swaps the texts and reloadText() brings them to the box that is already open. This
    // works only if the box remembers its keys and not the English words it first showed.
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    resources.reloadText();
    EXPECT_EQ(child<QLabel>(box, "warning_title")->text(), QStringLiteral("Uyarı"));
    EXPECT_EQ(child<QLabel>(box, "warning")->text(), QStringLiteral("Bağlı fare yok"));
}

TEST_F(MsgWindowTest, ABoxWithoutItsSkinAnswersCancel)
{
    // An empty folder serves as the skin folder, so the box has no layout to build from. ask()
    // must then return Cancel instead of waiting for a click that cannot come.
    TempDir empty;
    ui::ResourceManager bare(QString::fromStdString(empty.path().string()));
    CMsgWnd owner(bare, "warning_title_text", "no_device_title_text");
    EXPECT_EQ(CMsgWnd::ask(owner, "warning_title_text", "no_device_title_text"), kMsgCancel);
}

// A copy of the skin folder that a test may break.
class BrokenSkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy is recursive because the language files lie in the lan subfolder, which one of
        // the tests damages.
        std::filesystem::copy(KESTROVA_SOURCE_DIR "/res", dir / "res", std::filesystem::copy_options::recursive);
        backend = DeviceBackend::simulated({}, SimTiming::Virtual, DeviceBackend::ControlSocket::None);
    }

    // Tests damage the copied folder first and call this afterwards. The program and its resources
    // end with the call, so the start-up problems are copied out through the parameter, after a
    // failed start as well as a good one.
    ui::UiStatus start(QStringList& problems)
    {
        ui::ResourceManager resources(QString::fromStdString((dir / "res").string()));
        ShellSettings settings(SettingsFile(dir / "CONFIG.ini"), AutostartEntry(std::nullopt, "/opt/kestrova"));
        ProgramRuntime program(resources, ProgramParts{settings, *backend, dir.path(), "en_US", "", {}, {}, nullptr, nullptr, nullptr, nullptr, false, {}});
        const ui::UiStatus created = program.start();
        problems = program.startupProblems();
        return created;
    }

    TempDir dir;
    std::unique_ptr<DeviceBackend> backend;
};

TEST_F(BrokenSkinTest, ABrokenMainSkinIsRefusedWithItsName)
{
    // Both elements stay open, so the XML cannot be parsed to its end. The temporary stream closes
    // with this statement, which puts the text on disk before start() reads it.
    std::ofstream(dir / "res" / "main.xml", std::ios::trunc) << "<ui version=\"4.0\"><widget class=\"QWidget\">";
    QStringList problems;
    const ui::UiStatus created = start(problems);
    EXPECT_FALSE(created.ok());
    EXPECT_TRUE(created.error().contains(QStringLiteral("main.xml"))) << created.error().toStdString();
}

TEST_F(BrokenSkinTest, AMissingLanguageFileIsReportedAndTheWindowStillComesUp)
{
    std::filesystem::remove(dir / "res" / "lan" / "EN.xml");
    QStringList problems;
    const ui::UiStatus created = start(problems);
    EXPECT_TRUE(created.ok()) << created.error().toStdString();
    // Fatal, because the next line indexes the first entry.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("EN.xml"))) << problems[0].toStdString();
}

} // namespace
} // namespace kestrova::test
