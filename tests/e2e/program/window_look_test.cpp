// The program's windows as a user sees them, on a real X server: the device page in each
// language, the About window, the profile file dialog and a message box, each checked for text
// that does not stand out from its ground (4.5:1 at least).

#include "program_on_x.h"

namespace kestrova::test {
namespace {

class WindowLookOnX : public ProgramOnX {};

TEST_F(WindowLookOnX, TheDevicePageReadsWellInEveryLanguage)
{
    for (int languageId = 1; languageId <= 4; ++languageId) {
        SCOPED_TRACE("lanId " + std::to_string(languageId));
        fs::create_directories(data);
        std::ofstream(data / "CONFIG.ini") << "[SETTING]\nlanId=" << languageId << "\n";
        ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=cable,2.4g"});
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.readLine(20s).has_value());
        // The title is the language's own; the window class is the program's.
        const std::string window =
            trimmed(sh("timeout 20 xdotool search --sync --onlyvisible --class '^kestrova$' | head -n 1").out);
        ASSERT_FALSE(window.empty()) << "the main window did not appear";
        // The picture is taken once the window has stayed the same for a second: the page
        // comes when the receiver has been found, and its first report's badge a moment later.
        const std::vector<FaintText> faint = faintIn(window, "page-" + std::to_string(languageId), 4);
        EXPECT_TRUE(faint.empty()) << describe(faint);
        if (languageId == 2) {
            std::error_code ec;
            fs::copy_file(dir / "page-2.ppm", KESTROVA_SCREENSHOT_PATH ".ppm", fs::copy_options::overwrite_existing, ec);
        }
        endWithSigterm(program);
    }
}

TEST_F(WindowLookOnX, TheAboutWindowTheFileDialogAndAMessageBoxReadWell)
{
    // Each opened by its button: the title bar's About, and the profile list's Import and Delete.
    const std::pair<const char*, const char*> dialogs[] = {
        {"about", "About"}, {"file-dialog", "Import"}, {"message-box", "Delete"}};
    ASSERT_NO_FATAL_FAILURE(withAccessibility());
    for (const auto& [name, button] : dialogs) {
        SCOPED_TRACE(name);
        ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=cable"});
        std::string socket, window;
        ASSERT_NO_FATAL_FAILURE(startSimulated(program, socket, window));
        const std::string opened = clickUntilAWindowOpens(window, {"push button", button, std::nullopt, kMainWindow});
        ASSERT_FALSE(opened.empty()) << "nothing came up\n" << describe(tree());
        const std::vector<FaintText> faint = faintIn(opened, name);
        EXPECT_TRUE(faint.empty()) << describe(faint);
        // The dialog is still open: the program ends all the same.
        endWithSigterm(program);
    }
}

} // namespace
} // namespace kestrova::test
