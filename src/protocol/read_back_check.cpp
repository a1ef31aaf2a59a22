#include "protocol/read_back_check.h"

#include <cstdio>


namespace kestrova {

namespace {

std::string colourText(const Colour& c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red, c.green, c.blue);
    return buf;
}

struct Comparer {
    std::vector<FieldDifference>& out;

    void value(std::string field, std::int64_t applied, std::int64_t readBack)
    {
        if (applied != readBack)
            out.push_back({std::move(field), std::to_string(applied), std::to_string(readBack)});
    }

    void colour(std::string field, const Colour& applied, const Colour& readBack)
    {
        if (colourText(applied) != colourText(readBack))
            out.push_back({std::move(field), colourText(applied), colourText(readBack)});
    }
};

std::int64_t low8(std::int64_t v) { return v & 0xFF; }
std::int64_t nibble(std::int64_t v) { return v & 0x0F; }

std::string indexed(const char* name, std::size_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

// The polling option as the mouse takes it: anything but 0, 1 and 2 is sent as 1000/s.
std::int64_t pollingOption(std::int32_t option) { return option >= 0 && option <= 2 ? option : 3; }

} // namespace

std::vector<FieldDifference> compareReadBack(const ProfileConfig& a, const ProfileConfig& r, bool overBluetooth)
{
    std::vector<FieldDifference> out;
    Comparer c{out};
    // Sensor options travel as nibbles of one byte each.
    const std::int64_t sensor1 = low8(static_cast<std::int64_t>(a.liftOffDistance) * 16 + a.rippleControl);
    const std::int64_t sensor2 = low8(static_cast<std::int64_t>(a.angleSnap) * 16 + a.motionSync);
    c.value("liftOffDistance", sensor1 >> 4, r.liftOffDistance);
    c.value("rippleControl", nibble(sensor1), r.rippleControl);
    c.value("angleSnap", sensor2 >> 4, r.angleSnap);
    c.value("motionSync", nibble(sensor2), r.motionSync);
    for (std::size_t i = 0; i < kStageCount; ++i) {
        c.value(indexed("stageEnabled", i), a.stageEnabled[i] == 1 ? 1 : 0, r.stageEnabled[i]);
        if (a.dpiValue[i] >= 1)
            c.value(indexed("dpiValue", i), a.dpiValue[i], r.dpiValue[i]);
        c.colour(indexed("dpiColour", i), a.dpiColour[i], r.dpiColour[i]);
    }
    c.value("currentStage", a.currentStage, r.currentStage);

    c.value("lightMode", nibble(a.lightMode), r.lightMode);
    c.value("breathSpeed", 9 - nibble(9 - a.breathSpeed), r.breathSpeed);
    // Only the modes that use a brightness take one; the others are given a fixed 8.
    c.value("lightBrightness", (a.lightMode == 1 || a.lightMode == 5) ? nibble(a.lightBrightness) : 8,
            r.lightBrightness);
    c.value("sleepTimer", low8(a.sleepTimer), r.sleepTimer);
    c.colour("lightColour", a.lightColour, r.lightColour);
    c.value("lightOffTimer", low8(a.lightOffTimer), r.lightOffTimer);
    c.value("debounceTime", low8(a.debounceTime), r.debounceTime);

    if (!overBluetooth)
        c.value("pollingRate", pollingOption(a.pollingRate), r.pollingRate);
    return out;
}

ReadGroup readGroupOf(const FieldDifference& d)
{
    const std::string_view name = std::string_view(d.field).substr(0, d.field.find('['));
    ReadGroup group = ReadGroup::Dpi;
    forEachReadBackField([&](ReadGroup g, std::string_view field, auto) {
        if (field == name)
            group = g;
    });
    return group;
}

std::vector<ReadGroup> readGroupsOf(const std::vector<FieldDifference>& differences)
{
    std::vector<ReadGroup> groups;
    for (ReadGroup g : {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting})
        for (const FieldDifference& d : differences)
            if (readGroupOf(d) == g) {
                groups.push_back(g);
                break;
            }
    return groups;
}

void copyReadGroup(ReadGroup group, const ProfileConfig& from, ProfileConfig& to)
{
    forEachReadBackField([&](ReadGroup g, std::string_view, auto member) {
        if (g == group)
            to.*member = from.*member;
    });
}

namespace {
constexpr std::int32_t kUnread = -1;
}

void markReadBackFieldsUnread(ProfileConfig& c)
{
    c.pollingRate = kUnread;
    c.dpiValue.fill(kUnread);
    c.lightMode = kUnread;
}

std::vector<std::string> unreadBlocks(const ProfileConfig& c)
{
    std::vector<std::string> blocks;
    if (c.pollingRate == kUnread)
        blocks.push_back("polling");
    if (c.dpiValue[0] == kUnread)
        blocks.push_back("dpi");
    if (c.lightMode == kUnread)
        blocks.push_back("lighting");
    return blocks;
}

} // namespace kestrova
