#pragma once
// The program from start to end: single instance, skin folder and style sheet, the hardware or
// the virtual mouse, settings, the main window and the event loop, then the shutdown in order.

namespace kestrova {

// Exit codes: 0 after a normal run, 1 when another instance runs (it was asked to come to the
// front), 2 when the program cannot start (a refused option, a broken main skin).
inline constexpr int kExitNormal = 0;
inline constexpr int kExitCannotStart = 2;

int runProgram(int argc, char** argv);

} // namespace kestrova
