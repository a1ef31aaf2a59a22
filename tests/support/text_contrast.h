#pragma once
// Readable text in a picture of a window: how well each text stands out from its ground. A
// screenshot is cut into tiles; a tile whose pixels that differ from its ground form the short
// strokes of glyphs on several rows holds text, and the strongest of those pixels must stand out
// from the ground by kReadableContrast (the contrast ratio of relative luminances, 1 to 21).
// Lines, frames, swatches and slider handles are long runs or blocks, not strokes, and are left
// alone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::test {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr double kReadableContrast = 4.5;

double contrastRatio(Rgb a, Rgb b);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // row by row
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A binary PPM ("P6", maxval 255), as netpbm's xwdtopnm writes it; nothing for anything else.
std::optional<Picture> parsePpm(const std::string& bytes);
std::optional<Picture> readPpm(const std::filesystem::path& file);

struct FaintText {
    int x = 0; // the tile's top left corner
    int y = 0;
    Rgb ground;
    Rgb ink;
    double contrast = 0;
};

// The tiles whose text stands out by less than minimum.
std::vector<FaintText> faintText(const Picture& picture, double minimum = kReadableContrast);

std::string describe(const std::vector<FaintText>& faint);

} // namespace kestrova::test
