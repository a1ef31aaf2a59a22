#pragma once
// Helpers shared by the fuzz targets: a scratch file for the loaders that read from disk, an
// overlay that turns a short input into a whole fixed-size image, and a property check that
// stops the fuzzer with a message.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace kestrova::fuzz {

using Input = std::span<const std::uint8_t>;

inline void check(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", property);
        std::abort();
    }
}

// A private folder with one file holding the input, gone when this goes.
class ScratchFile {
public:
    ScratchFile(const std::string& name, Input bytes)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder_ = pattern;
        path_ = folder_ / name;
        std::filesystem::create_directories(path_.parent_path());
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~ScratchFile()
    {
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

// The input's first four bytes name an offset into base; the rest is written there, so that a
// short input can change any part of a large image.
inline std::vector<std::uint8_t> overlay(std::vector<std::uint8_t> base, Input input)
{
    if (input.size() < 4 || base.empty())
        return base;
    const std::uint32_t at = static_cast<std::uint32_t>(input[0]) | static_cast<std::uint32_t>(input[1]) << 8 |
                             static_cast<std::uint32_t>(input[2]) << 16 | static_cast<std::uint32_t>(input[3]) << 24;
    std::size_t pos = at % base.size();
    for (std::size_t i = 4; i < input.size(); ++i, ++pos)
        base[pos % base.size()] = input[i];
    return base;
}

} // namespace kestrova::fuzz
