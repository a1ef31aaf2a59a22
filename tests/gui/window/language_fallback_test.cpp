// Language files that lack texts or cannot be read: the program's own skin folder, copied, with
// its Turkish file changed, and the window started with Turkish stored.

#include <QCheckBox>
#include <QLabel>

#include <fstream>
#include <regex>

#include "../device_page/device_page_rig.h"

namespace kestrova::test {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class TurkishStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(KESTROVA_SOURCE_DIR "/res", skins.path(), fs::copy_options::recursive);
        writeFile(dir / "CONFIG.ini", "[SETTING]\nlanId=3\n");
    }
    void TearDown() override
    {
        if (window)
            window->shutdown();
    }

    void start()
    {
        backend = DeviceBackend::simulated({}, SimTiming::Virtual, DeviceBackend::ControlSocket::None);
        window = std::make_unique<CMainWnd>(
            resources, MainWindowParts{settings, *backend, dir.path(), "en_US.UTF-8", "", [] {}, [](const QString&) {},
                                       nullptr, &backend->simulation()->clock()});
        ASSERT_TRUE(window->create(nullptr, ui::WindowStyle::Main).ok());
        settle();
    }
    QString labelText(const char* name)
    {
        auto* label = window->widget()->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("(no label)");
    }
    fs::path turkish() const { return skins / "lan" / "TR.xml"; }

    TempDir skins;
    TempDir dir;
    ui::ResourceManager resources{QString::fromStdString(skins.path().string())};
    ShellSettings settings{SettingsFile(dir / "CONFIG.ini"),
                           AutostartEntry(dir / "autostart" / "kestrova.desktop", "/opt/kestrova/kestrova")};
    std::unique_ptr<DeviceBackend> backend;
    std::unique_ptr<CMainWnd> window;
};

TEST_F(TurkishStartTest, ATextTheLanguageLacksIsTheEnglishOneAndTheRestStayTurkish)
{
    const std::string full = fileText(turkish());
    const std::regex title(R"(\s*<Text key="no_device_title_text">[^<]*</Text>)");
    ASSERT_TRUE(std::regex_search(full, title));
    writeFile(turkish(), std::regex_replace(full, title, ""));
    start();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(window->startupProblems().isEmpty()) << window->startupProblems().join(u'\n').toStdString();
    EXPECT_EQ(labelText("no_device_title"), QStringLiteral("No mouse connected"));
    EXPECT_EQ(labelText("no_device_hint"), QString::fromStdString([&] {
                  std::smatch m;
                  std::regex_search(full, m, std::regex(R"(<Text key="no_device_hint_text">([^<]*)</Text>)"));
                  return m[1].str();
              }()));
    EXPECT_EQ(window->widget()->findChild<QCheckBox*>(QStringLiteral("check_startup"))->text(),
              QStringLiteral("Oturum açıldığında başlat"));
}

TEST_F(TurkishStartTest, AnUnreadableLanguageFileGivesEnglishAndSaysWhy)
{
    writeFile(turkish(), fileText(turkish()).substr(0, 400)); // cut off in the middle
    start();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(window->startupProblems().size(), 1);
    EXPECT_TRUE(window->startupProblems().front().contains(QLatin1String("TR.xml")))
        << window->startupProblems().front().toStdString();
    EXPECT_EQ(labelText("no_device_title"), QStringLiteral("No mouse connected"));
    EXPECT_EQ(window->widget()->windowTitle(), QStringLiteral("Kestrova gaming mouse"));
    for (QLabel* label : window->widget()->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().endsWith(QLatin1String("_text"))) << "a raw key: " << label->text().toStdString();
}

} // namespace
} // namespace kestrova::test
