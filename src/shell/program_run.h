#pragma once
// One run of the program, in the background or with its window: the single instance, the lock
// on the stores, the hardware or the virtual mouse, the settings, the notifications, the battery
// history, the runtime and the session service, the event loop, then the shutdown in order.
// What differs between the two programs is the run's face (RunFace): the application object,
// the skins, the window and the tray.

#include <QCoreApplication>

#include <memory>

#include "shell/program_core.h"
#include "shell/program_options.h"

namespace kestrova::ui {
class TextResources;
} // namespace kestrova::ui

namespace kestrova {

// Exit codes: 0 after a normal run, 1 when another instance runs (it was asked to come to the
// front), 2 when the program cannot start (a refused option, a broken main skin).
inline constexpr int kExitNormal = 0;
inline constexpr int kExitCannotStart = 2;

class RunFace {
public:
    virtual ~RunFace() = default;

    // A QApplication for the window; a QCoreApplication, which connects to no display, in the
    // background.
    virtual std::unique_ptr<QCoreApplication> application(int& argc, char** argv) = 0;
    // The texts, and the skins where a window is built, of the skin folder.
    virtual std::unique_ptr<ui::TextResources> resources(const QString& skinFolder) = 0;
    // Adds what only the window uses (the keyboard layout, the input hook, the web site).
    virtual void completeParts(ProgramParts& parts) = 0;
    // The program on the resources made above; the run owns both, and the face keeps what it
    // needs of them until the run ends.
    virtual std::unique_ptr<ProgramCore> program(ui::TextResources& resources, ProgramParts parts) = 0;
    // Starts the program; false when it cannot, the reason told.
    virtual bool start() = 0;
    // Once the service serves: the window shown, what went wrong at start told (not when the
    // program is already asked to end).
    virtual void started(bool terminating) = 0;

protected:
    RunFace() = default;
    RunFace(const RunFace&) = default;
    RunFace& operator=(const RunFace&) = default;
};

// Runs the program until it ends; the exit code. The run's face is asked for its parts in the
// order above.
int runProgramOnce(int argc, char** argv, const ProgramOptions& options, RunFace& face);

// Handles --help, --version and a refused option; the exit code when the run ends there.
std::optional<int> answerWithoutRunning(const ProgramOptions& options);

void logLine(const QString& line);

} // namespace kestrova
