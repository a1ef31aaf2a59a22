// Reading a macro back out of the mouse's pages as its firmware would play it.

#include "sim_rig.h"

namespace kestrova::test {
namespace {

// Payload of a page (report bytes 3 to 130): header, unit count, event bytes, checksum.
MacroPage page(std::uint8_t mode, std::uint8_t repeat, const ByteVector& events)
{
    MacroPage p{};
    p[0] = mode;
    p[1] = 0x0A;
    p[2] = 0x0B;
    p[3] = 0x0C;
    p[4] = repeat;
    p[25] = static_cast<std::uint8_t>(events.size() / 2);
    for (std::size_t i = 0; i < events.size(); ++i)
        p[26 + i] = events[i];
    return p;
}

TEST(MacroMemory, EventsAreReadAcrossContinuedPages)
{
    std::map<std::uint8_t, MacroPage> pages;
    pages[1] = page(2, 3,
                    {10, 4,                               // press key 4, 10 ms
                     0x80 | 20, 4,                        // release key 4, 20 ms
                     5, 0xF6, 0x01, 0x2C, 0xFF, 0x38,     // move (300, -200), 5 ms
                     50, 5, 2, 3,                         // press key 5, 250 ms
                     2, 0xFE});                           // on with page 2
    pages[2] = page(0, 0, {0x80 | 1, 5});
    const MacroReadResult read = readMacro(pages, 1);
    ASSERT_TRUE(read.macro) << read.error;
    const DeviceMacro& m = *read.macro;
    EXPECT_EQ(m.mode, 2);
    EXPECT_EQ(m.extra, (std::array<std::uint8_t, 3>{0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(m.repeat, 3);
    EXPECT_EQ(m.pages, (std::vector<std::uint8_t>{1, 2}));
    const std::vector<MacroEvent> expected{
        {ACTION_PRESS, 4, 10, 0, 0},      {ACTION_RELEASE, 4, 20, 0, 0}, {ACTION_MOVE, 0xF6, 5, 300, -200},
        {ACTION_PRESS, 5, 250, 0, 0},     {ACTION_RELEASE, 5, 1, 0, 0},
    };
    EXPECT_EQ(m.events, expected);
}

TEST(MacroMemory, BrokenPageChainsGiveNoMacro)
{
    struct Case {
        const char* name;
        std::map<std::uint8_t, MacroPage> pages;
        const char* error;
    };
    MacroPage tooMany = page(0, 1, {10, 4});
    tooMany[25] = 51;
    const std::vector<Case> cases{
        {"no start page", {{2, page(0, 1, {10, 4})}}, "page 1 is empty"},
        {"continued to a missing page", {{1, page(0, 1, {10, 4, 2, 0xFE})}}, "page 2 is empty"},
        {"loop", {{1, page(0, 1, {10, 4, 2, 0xFE})}, {2, page(0, 0, {1, 0xFE})}}, "loop"},
        {"continuation before the end", {{1, page(0, 1, {2, 0xFE, 10, 4})}, {2, page(0, 0, {})}}, "continuation"},
        {"cut-off movement", {{1, page(0, 1, {5, 0xF6, 0, 1})}}, "movement"},
        {"too many units", {{1, tooMany}}, "51 units"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MacroReadResult read = readMacro(c.pages, 1);
        EXPECT_FALSE(read.macro);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
}

TEST(MacroMemory, EmptyMacroIsOnePageWithNoEvents)
{
    const MacroReadResult read = readMacro({{9, page(1, 1, {})}}, 9);
    ASSERT_TRUE(read.macro);
    EXPECT_TRUE(read.macro->events.empty());
    EXPECT_EQ(read.macro->pages, (std::vector<std::uint8_t>{9}));
}

} // namespace
} // namespace kestrova::test
