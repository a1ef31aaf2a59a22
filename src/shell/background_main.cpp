// kestrova-background: the program in the background (`kestrova --background` starts it). The
// device side and the session service only, on Qt Core and Qt DBus: no display connection, no
// widget, style, key layout or input hook, none of their libraries linked. Asked for its window,
// it ends in order and starts the program with the window in the same process.

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QTimer>

#include "common/messages.h"
#include "platform/memory_release.h"
#include "platform/program_files.h"
#include "shell/program_core.h"
#include "shell/program_exec.h"
#include "shell/program_run.h"
#include "ui/text_resources.h"

namespace kestrova {
namespace {

class BackgroundRun final : public RunFace {
public:
    bool windowWanted() const { return windowWanted_; }

    std::unique_ptr<QCoreApplication> application(int& argc, char** argv) override
    {
        return std::make_unique<QCoreApplication>(argc, argv);
    }

    std::unique_ptr<ui::TextResources> resources(const QString& skinFolder) override
    {
        return std::make_unique<ui::TextResources>(skinFolder);
    }

    void completeParts(ProgramParts&) override {}

    std::unique_ptr<ProgramCore> program(ui::TextResources& resources, ProgramParts parts) override
    {
        auto program = std::make_unique<ProgramCore>(resources, std::move(parts));
        program->setWindowElsewhere([this] {
            windowWanted_ = true;
            QCoreApplication::exit(kExitNormal);
        });
        program_ = program.get();
        return program;
    }

    bool start() override
    {
        program_->start();
        // Once the links found at start are up, what only the start ran through (the loader's
        // work on the libraries, the stores' reading) goes back: the device side keeps what it
        // touches again.
        QTimer::singleShot(kStartSettledMs, [] { releaseUnusedMemory(); });
        return true;
    }

    void started(bool) override {}

private:
    ProgramCore* program_ = nullptr;
    bool windowWanted_ = false;
};

int runInBackground(int argc, char** argv)
{
    // One heap for every thread: glibc would give each of the worker, listener and bus threads
    // an arena of its own, whose touched pages stay, for the few allocations they make.
    mallopt(M_ARENA_MAX, 1);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ProgramOptions options = parseProgramOptions(args);
    if (const std::optional<int> answered = answerWithoutRunning(options))
        return *answered;
    BackgroundRun face;
    const int code = runProgramOnce(argc, argv, options, face);
    if (!face.windowWanted())
        return code;
    // Everything of the run above is closed: the stores saved, the locks and the bus name given
    // up. The program with the window takes over the process.
    const std::string error =
        replaceProgram(windowedProgramFile(runningProgramFile()), argc, argv, kBackgroundOption);
    std::fprintf(stderr, "kestrova: could not start again with the window: %s\n", error.c_str());
    return kExitCannotStart;
}

} // namespace
} // namespace kestrova

int main(int argc, char** argv) { return kestrova::runInBackground(argc, argv); }
