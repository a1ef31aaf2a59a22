#pragma once
#include <string>
#include <vector>

namespace kestrova::test {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs program with args (no shell involved) and collects its output.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args);

} // namespace kestrova::test
