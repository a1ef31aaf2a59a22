// Every window the skins draw without the window manager's frame draws its own: a line round it
// and a title bar in the bar colour, so that no dialog sits borderless on the desktop.

#include <gtest/gtest.h>

#include <QFrame>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "ui/program_colours.h"
#include "ui/program_style.h"
#include "ui/skin_loader.h"
#include "window_look.h"

namespace kestrova::test {
namespace {

struct FramelessSkin {
    const char* path;
    bool titleBar = true; // the DPI popup and the colour picker have none
};

const FramelessSkin kFramelessSkins[] = {
    {"main.xml"},      {"about.xml"},   {"msg.xml"},     {"DPImsg.xml", false},
    {"DpiColorDialog.xml", false}, {"shortcut.xml"}, {"battery.xml"}, {"app_rules.xml"},
    {"MS/MS_5/ms_5_macropage.xml"}, {"MS/MS_5/profilename.xml"}, {"MS/MS_5/selectmacro.xml"},
};

// The list above is every frameless skin there is, so a new dialog is checked too.
TEST(WindowFramesLook, TheListNamesEveryFramelessSkin)
{
    std::set<std::string> listed;
    for (const FramelessSkin& skin : kFramelessSkins)
        listed.insert(skin.path);
    const std::filesystem::path res = KESTROVA_SOURCE_DIR "/res";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(res)) {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("name=\"frameless\"") != std::string::npos) {
            EXPECT_TRUE(listed.contains(entry.path().lexically_relative(res).generic_string())) << entry.path();
        }
    }
}

Rgb rgbOf(QRgb colour)
{
    return {static_cast<std::uint8_t>(qRed(colour)), static_cast<std::uint8_t>(qGreen(colour)),
            static_cast<std::uint8_t>(qBlue(colour))};
}

TEST(WindowFramesLook, EveryFramelessWindowDrawsItsLineAndItsTitleBar)
{
    ui::SkinLoader loader(QStringLiteral(KESTROVA_SOURCE_DIR "/res"));
    const Rgb line = rgbOf(ui::programPalette().color(QPalette::Midlight).rgb());
    const Rgb bar = rgbOf(ui::colour::kBar);
    for (const FramelessSkin& skin : kFramelessSkins) {
        SCOPED_TRACE(skin.path);
        ui::LoadedSkin loaded = loader.load(QString::fromLatin1(skin.path));
        ASSERT_TRUE(loaded.root) << loaded.status.error().toStdString();
        QWidget& window = *loaded.root;
        window.resize(window.size().expandedTo(QSize(320, 200)));
        QFrame* title = nullptr;
        for (QFrame* frame : window.findChildren<QFrame*>())
            if (frame->property("caption").toBool()) {
                title = frame;
                break;
            }
        ASSERT_EQ(title != nullptr, skin.titleBar) << "a title bar";
        window.show(); // lays the window out, so that the title bar has its place
        const Picture picture = pictureOf(window);
        EXPECT_TRUE(picture.at(0, picture.height / 2) == line) << "the line round the window";
        if (title) {
            // Just inside the bar's left edge, clear of its title.
            const QPoint inBar = title->mapTo(&window, QPoint(3, title->height() / 2));
            EXPECT_TRUE(picture.at(inBar.x(), inBar.y()) == bar) << "the title bar's fill";
        }
        window.hide();
    }
}

} // namespace
} // namespace kestrova::test
