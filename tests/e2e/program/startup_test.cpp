// The program's start as a user meets it: a problem at start-up shows a readable message box that
// a SIGTERM still ends cleanly, and a start without a runtime folder from the session prints no
// warnings of Qt's.

#include <unistd.h>

#include "program_on_x.h"

namespace kestrova::test {
namespace {

class ProgramStartOnX : public ProgramOnX {
protected:
    // The program with its standard error in errors.
    ChildProcess start(const std::string& arguments)
    {
        return ChildProcess("/bin/sh",
                            {"-c", std::string("exec '") + KESTROVA_PROGRAM_PATH + "' " + arguments + " 2>'" +
                                       errors.string() + "'"});
    }

    fs::path errors = dir / "stderr.txt";
};

TEST_F(ProgramStartOnX, SigtermDuringTheStartupMessageBoxEndsWithZeroAndLeavesNothingBehind)
{
    // A macro store that is a folder is a problem the start reports in a message box.
    fs::create_directories(data / "ms_5" / "macro.data");
    ChildProcess program = start("--simulate=cable");
    ASSERT_TRUE(program.started());
    const std::optional<std::string> line = program.readLine(20s);
    ASSERT_TRUE(line.has_value() && line->rfind(kSocketLine, 0) == 0) << line.value_or("no line");
    const std::string box = trimmed(sh("timeout 20 xdotool search --sync --onlyvisible --name '^Kestrova$' | head -n 1").out);
    ASSERT_FALSE(box.empty()) << "no message box came up";
    EXPECT_FALSE(fs::is_empty(runtime)) << "the program keeps its lock and sockets there while it runs";

    // The box is judged once drawn: a picture taken the moment it is mapped may hold half a paint.
    const std::vector<FaintText> faint = faintIn(box, "box");
    EXPECT_TRUE(faint.empty()) << describe(faint);

    program.signal(SIGTERM);
    const std::optional<int> code = program.waitForExit(20s);
    ASSERT_TRUE(code.has_value()) << "the program did not end";
    EXPECT_EQ(*code, 0);
    std::string left;
    for (const auto& entry : fs::directory_iterator(runtime))
        left += entry.path().filename().string() + " ";
    EXPECT_EQ(left, "") << "left in the runtime folder";
}

TEST_F(ProgramStartOnX, AStartWithoutARuntimeFolderPrintsNoWarnings)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    // The program's own runtime folder then goes under TMPDIR, private to this test.
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ChildProcess program = start("--simulate=cable");
    std::string socket, window;
    startSimulated(program, socket, window);
    if (HasFatalFailure())
        return;
    endWithSigterm(program);
    ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(tmp / ("kestrova-" + std::to_string(::geteuid())))) << "the program cleans up there too";
    const std::string printed = readFile(errors);
    for (const char* warning : {"XDG_RUNTIME_DIR", "QStandardPaths", "font", "Font", "QPainter", "propagateSizeHints"})
        EXPECT_EQ(printed.find(warning), std::string::npos) << printed;
}

} // namespace
} // namespace kestrova::test
