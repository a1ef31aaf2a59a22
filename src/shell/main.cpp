// kestrova: the configuration utility for the Kestrova gaming mouse.

#include "shell/program.h"

int main(int argc, char** argv) { return kestrova::runProgram(argc, argv); }
