#pragma once
// A whole file as a string (empty when it cannot be read), for tests that look into what a
// program wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kestrova::test {

inline std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace kestrova::test
