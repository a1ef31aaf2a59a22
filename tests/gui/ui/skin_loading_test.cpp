// Skins that cannot be used give a message naming the file and no window; a good one gives the
// window its size, title, class name and our own widgets.

#include <QProgressBar>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

#include "support/temp_dir.h"
#include "ui/color_palette_widget.h"
#include "ui/language_file.h"
#include "ui/progress_ring_widget.h"
#include "ui/skin_check.h"
#include "ui_test_support.h"

namespace kestrova::ui::test {
namespace {

// Creates windows from test skins and checks both outcomes of create: a status with a message and
// no Qt window, or a finished window whose controls can be found by name. The bad skins are rows
// of a table run through one test, and the shipped skins go straight to the structure check. The
// last tests create child windows on a main window, which has to exist first, and look at their
// flags and at what is left when the parent is destroyed.
struct BadSkin {
    const char* file;
    // A fragment of the message, compared without regard to case; the file name has to appear
    // exactly.
    const char* errorMentions;
};
// GoogleTest finds this by the argument's type and names the file in its output, where it would
// otherwise dump the struct's bytes.
void PrintTo(const BadSkin& c, std::ostream* os) { *os << c.file; }

class BadSkinTest : public ::testing::TestWithParam<BadSkin> {};

TEST_P(BadSkinTest, GivesAMessageAndNoWindow)
{
    ResourceManager resources(skinFolder());
    RecordingWindow window(resources, QString::fromLatin1(GetParam().file));
    const UiStatus status = window.create(nullptr, WindowStyle::Main);
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.error().contains(QLatin1String(GetParam().file))) << status.error().toStdString();
    EXPECT_TRUE(status.error().contains(QLatin1String(GetParam().errorMentions), Qt::CaseInsensitive))
        << status.error().toStdString();
    EXPECT_FALSE(window.isCreated());
    // The window's own set-up must not run when there are no controls for it to work on.
    EXPECT_EQ(window.initRuns, 0);
    EXPECT_EQ(window.widget(), nullptr);
    // What a window does before it exists must be harmless.
    EXPECT_FALSE(window.paintManager().findControl("btn_ok").valid());
    window.show();
    window.centerWindow();
    // Returns 0 at once; a modal loop without a window to close would hang the test.
    EXPECT_EQ(window.showModal(), 0);
    EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Skins, BadSkinTest,
                         ::testing::Values(BadSkin{"missing.xml", "No such file"},
                                           BadSkin{"broken.xml", "line"},
                                           BadSkin{"not_a_form.xml", "ui"},
                                           // Forms Qt's loader does not survive: they never reach it.
                                           BadSkin{"null_layout.xml", "layout class"},
                                           BadSkin{"empty_item.xml", "layout item"},
                                           BadSkin{"layout_on_top.xml", "layout inside <ui>"}),
                         [](const auto& param) {
                             std::string name = param.param.file;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the extension is cut: "null_layout.xml" becomes
                             // "null_layout".
                             return name.substr(0, name.find('.'));
                         });

// A pipe where a skin or a language file should be is refused at once: nothing
// waits for a writer before the window is there.
TEST(SkinLoading, APipeInPlaceOfASkinOrALanguageFileIsRefusedWithoutWaiting)
{
    kestrova::test::TempDir folder;
    // Nothing here ever opens the pipe for writing, so an ordinary blocking open for reading would
    // hang the test, not fail it.
    ASSERT_EQ(::mkfifo((folder / "pipe.xml").c_str(), 0600), 0);
    const QString path = QString::fromStdString(folder.path().string());
    ResourceManager resources(path);
    RecordingWindow window(resources, QStringLiteral("pipe.xml"));
    const UiStatus created = window.create(nullptr, WindowStyle::Main);
    EXPECT_FALSE(created.ok());
    EXPECT_TRUE(created.error().contains(QLatin1String("not a regular file"))) << created.error().toStdString();

    // The same pipe is given to the language reader, which returns its error inside the result,
    // with no texts.
    const LanguageFile language = readLanguageFile(QDir(path).filePath(QStringLiteral("pipe.xml")));
    EXPECT_FALSE(language.status.ok());
    EXPECT_TRUE(language.texts.empty());
    EXPECT_TRUE(language.status.error().contains(QLatin1String("not a regular file")))
        << language.status.error().toStdString();
}

// Every skin the program ships passes the check the loader makes.
TEST(SkinLoading, EveryShippedSkinHasTheStructureTheLoaderNeeds)
{
    const QDir res(QStringLiteral(KESTROVA_SOURCE_DIR "/res"));
    QDirIterator it(res.path(), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    int forms = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/lan/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray data = file.readAll();
        if (!data.contains("<ui "))
            continue; // a menu description, not a Designer form
        // An empty string means no problem was found. Comparing text instead of testing for
        // emptiness makes a failure print the problem itself.
        EXPECT_EQ(skinStructureProblem(data).toStdString(), "") << path.toStdString();
        ++forms;
    }
    // Without this the test would pass when the folder is missing or the filters skip every file,
    // because the loop would check nothing.
    EXPECT_GT(forms, 5);
}

TEST(SkinLoading, BuildsTheWindowFromTheSkin)
{
    ResourceManager resources(skinFolder());
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
    RecordingWindow window(resources);
    ASSERT_TRUE(window.create(nullptr, WindowStyle::Main).ok());
    EXPECT_EQ(window.initRuns, 1);
    ASSERT_NE(window.widget(), nullptr);
    EXPECT_EQ(window.widget()->objectName(), QStringLiteral("TestWnd"));
    EXPECT_EQ(window.widget()->size(), QSize(420, 560));
    EXPECT_EQ(window.widget()->windowTitle(), QStringLiteral("Test settings"));
    EXPECT_FALSE(window.isVisible()) << "create shows nothing";

    // The cast gives null if the loader put a plain Qt widget where the skin asks for one of our
    // classes.
    EXPECT_NE(qobject_cast<ColorPaletteWidget*>(window.paintManager().findControl("palette_a").widget()), nullptr);
    EXPECT_NE(qobject_cast<ProgressRingWidget*>(window.paintManager().findControl("ring_a").widget()), nullptr);

    EXPECT_FALSE(window.create(nullptr, WindowStyle::Main).ok()) << "a second create is refused";
    // The refused call must not run the set-up a second time on the window that already exists.
    EXPECT_EQ(window.initRuns, 1);
}

TEST(SkinLoading, DialogsSitOnTheirParentAndTheTopmostPopupTakesNoFocus)
{
    ResourceManager resources(skinFolder());
    RecordingWindow main(resources);
    RecordingWindow dialog(resources);
    RecordingWindow popup(resources);
    // The main window comes first because the other two are created on top of it.
    ASSERT_TRUE(main.create(nullptr, WindowStyle::Main).ok());
    ASSERT_TRUE(dialog.create(&main, WindowStyle::Dialog).ok());
    ASSERT_TRUE(popup.create(&main, WindowStyle::TopmostTool).ok());

    EXPECT_EQ(dialog.widget()->parentWidget(), main.widget());
    EXPECT_EQ(dialog.widget()->windowType(), Qt::Dialog);
    EXPECT_EQ(popup.widget()->windowType(), Qt::Tool);
    EXPECT_TRUE(popup.widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Two separate settings: this flag keeps the popup from taking focus at any time, while the
    // attribute below keeps showing it from activating it.
    EXPECT_TRUE(popup.widget()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(popup.widget()->testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST(SkinLoading, ChildWindowsOutlivedByTheirObjectsLeaveEmptyReferences)
{
    ResourceManager resources(skinFolder());
    // Held by pointer so that it can be destroyed before the dialog; as a plain local declared
    // first it would go last.
    auto main = std::make_unique<RecordingWindow>(resources);
    RecordingWindow dialog(resources);
    ASSERT_TRUE(main->create(nullptr, WindowStyle::Main).ok());
    ASSERT_TRUE(dialog.create(main.get(), WindowStyle::Dialog).ok());
    Control ok = dialog.paintManager().findControl("btn_ok");
    ASSERT_TRUE(ok.valid());
    // Qt deletes child widgets with their parent, so the dialog object lives on without its
    // widget, and the control reference taken above has to notice.
    main.reset(); // takes the dialog's Qt window with it
    EXPECT_FALSE(ok.valid());
    EXPECT_EQ(dialog.widget(), nullptr);
    // On an empty reference this must do nothing, and the calls after it must cope with a window
    // that is gone, with showModal returning 0.
    ok.setText(QStringLiteral("still safe"));
    dialog.show();
    EXPECT_EQ(dialog.showModal(), 0);
}

} // namespace
} // namespace kestrova::ui::test
