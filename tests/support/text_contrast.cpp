#include "support/text_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace kestrova::test {

namespace {

// About the height of a line of 10 pt text, and a few glyphs wide.
constexpr int kTileWidth = 24;
constexpr int kTileHeight = 16;
// A pixel belongs to a stroke when it differs from the ground by more than this (sum of the
// three channels), so that the fading edges of glyphs count too.
constexpr int kInkDistance = 45;
// Glyph strokes are thin: a run of ink this long or longer is a line or a block.
constexpr int kLongestStroke = 4;
// A row with this many strokes crosses glyphs; a tile with this many such rows holds text.
constexpr int kStrokesPerRow = 3;
constexpr int kTextRows = 3;
// Glyphs spread over the tile; frames and the gaps between buttons are a few upright lines.
constexpr int kTextColumns = 8;

double linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) { return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue); }

int distance(Rgb a, Rgb b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

std::uint32_t key(Rgb c) { return static_cast<std::uint32_t>(c.red << 16 | c.green << 8 | c.blue); }

Rgb mostCommon(const Picture& p, int x0, int y0, int x1, int y1)
{
    std::map<std::uint32_t, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ++counts[key(p.at(x, y))];
    const auto best = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return {static_cast<std::uint8_t>(best->first >> 16), static_cast<std::uint8_t>(best->first >> 8),
            static_cast<std::uint8_t>(best->first)};
}

// Whether the tile's ink forms glyph strokes on enough rows.
bool holdsText(const Picture& p, int x0, int y0, int x1, int y1, Rgb ground)
{
    int textRows = 0;
    for (int y = y0; y < y1; ++y) {
        int strokes = 0;
        int run = 0;
        bool longRun = false;
        for (int x = x0; x <= x1; ++x) {
            const bool ink = x < x1 && distance(p.at(x, y), ground) > kInkDistance;
            if (ink) {
                ++run;
                continue;
            }
            if (run > 0 && run < kLongestStroke)
                ++strokes;
            longRun = longRun || run >= kLongestStroke * 3;
            run = 0;
        }
        if (strokes >= kStrokesPerRow && !longRun)
            ++textRows;
    }
    if (textRows < kTextRows)
        return false;
    int columns = 0;
    for (int x = x0; x < x1; ++x) {
        bool ink = false;
        for (int y = y0; y < y1 && !ink; ++y)
            ink = distance(p.at(x, y), ground) > kInkDistance;
        columns += ink ? 1 : 0;
    }
    return columns >= kTextColumns;
}

} // namespace

double contrastRatio(Rgb a, Rgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<Picture> parsePpm(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255 || !in)
        return std::nullopt;
    in.get(); // the one blank after the header
    Picture picture{width, height, {}};
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (Rgb& pixel : picture.pixels) {
        char rgb[3];
        if (!in.read(rgb, 3))
            return std::nullopt;
        pixel = {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]), static_cast<std::uint8_t>(rgb[2])};
    }
    return picture;
}

std::optional<Picture> readPpm(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return parsePpm(bytes.str());
}

std::vector<FaintText> faintText(const Picture& p, double minimum)
{
    std::vector<FaintText> faint;
    // Tiles overlap by half, so that a line of text cut by one tile's edge is whole in another.
    for (int y0 = 0; y0 + kTileHeight <= p.height; y0 += kTileHeight / 2) {
        for (int x0 = 0; x0 + kTileWidth <= p.width; x0 += kTileWidth / 2) {
            const int x1 = x0 + kTileWidth;
            const int y1 = y0 + kTileHeight;
            const Rgb ground = mostCommon(p, x0, y0, x1, y1);
            if (!holdsText(p, x0, y0, x1, y1, ground))
                continue;
            // The glyphs' own colour is their strongest pixel that is there more than once.
            std::map<std::uint32_t, int> inks;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (distance(p.at(x, y), ground) > kInkDistance)
                        ++inks[key(p.at(x, y))];
            FaintText best{x0, y0, ground, ground, 1.0};
            for (const auto& [colour, count] : inks) {
                const Rgb ink{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                              static_cast<std::uint8_t>(colour)};
                const double ratio = contrastRatio(ink, ground);
                if (count > 1 && ratio > best.contrast) {
                    best.ink = ink;
                    best.contrast = ratio;
                }
            }
            if (best.contrast < minimum)
                faint.push_back(best);
        }
    }
    return faint;
}

std::string describe(const std::vector<FaintText>& faint)
{
    std::string text;
    for (const FaintText& f : faint) {
        char line[128];
        std::snprintf(line, sizeof line, "at %d,%d: #%02x%02x%02x on #%02x%02x%02x, %.2f:1\n", f.x, f.y, f.ink.red,
                      f.ink.green, f.ink.blue, f.ground.red, f.ground.green, f.ground.blue, f.contrast);
        text += line;
        if (text.size() > 2000) {
            text += "...\n";
            break;
        }
    }
    return text;
}

} // namespace kestrova::test
