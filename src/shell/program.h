#pragma once
// The program with its window: skin folder and style sheet, the window and the tray around the
// run every start shares (program_run.h). Asked for --background, it hands over to the program
// in the background, which links no widget code, before anything else is made.

namespace kestrova {

int runProgram(int argc, char** argv);

} // namespace kestrova
