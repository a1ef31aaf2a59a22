#pragma once
// Macros and files for the macro tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "protocol/macro_record.h"

namespace kestrova::test {

inline MacroAction press(std::uint8_t code, std::uint16_t delay) { return {0, code, ACTION_PRESS, 0, delay, 0, 0, 0}; }
inline MacroAction release(std::uint8_t code, std::uint16_t delay) { return {0, code, ACTION_RELEASE, 0, delay, 0, 0, 0}; }
inline MacroAction move(std::int32_t x, std::int32_t y, std::uint16_t delay)
{
    return {0, CODE_MOUSE_MOVE, ACTION_MOVE, 0, delay, 0, x, y};
}

inline MacroRecord macroNamed(std::u16string_view name, std::vector<MacroAction> actions = {})
{
    MacroRecord r;
    setMacroName(r, name);
    for (std::size_t i = 0; i < actions.size(); ++i)
        r.actions[i] = actions[i];
    r.actionCount = static_cast<std::uint32_t>(actions.size());
    return r;
}

inline std::vector<std::uint8_t> imageOf(const std::vector<MacroRecord>& records)
{
    std::vector<std::uint8_t> out;
    for (const MacroRecord& r : records) {
        const auto image = writeMacroRecord(r);
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace kestrova::test
