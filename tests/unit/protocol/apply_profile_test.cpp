/*
 * Checks the bytes that a profile record turns into, and then what an apply does with them. The
 * first tests compare reports from the builders with bytes laid out by hand from one sample
 * record, down to how a macro is split into pages. The apply tests pass a write callback in place
 * of a mouse: it notes the first byte of each report and returns the delivery the case needs. The
 * later ones carry two pieces of state from one apply to the next, the last applied record and the
 * set of unconfirmed groups, and look at what is sent or still pending.
 */
#include <gtest/gtest.h>

#include <limits>

#include <numeric>
#include <optional>

#include "protocol/apply_profile.h"
#include "protocol/button_functions.h"
#include "protocol/report_frame.h"
#include "protocol/settings_reports.h"

namespace kestrova {
namespace {

using ByteVec = std::vector<std::uint8_t>;

// Builds the expected checksum independently of the code under test. Bytes 3 up to, but not
// including, `at` are summed, so the three header bytes stay out. The vector must already hold at
// least `at` + 2 bytes, and the bytes before `at` must be final, so this is called last.
void putSum(ByteVec& r, std::size_t at)
{
    // The unsigned start value makes the sum run in full width; with a byte-sized start it would
    // wrap at 256 and the high byte would be lost.
    const unsigned sum = std::accumulate(r.begin() + 3, r.begin() + static_cast<std::ptrdiff_t>(at), 0u);
    // High byte first: a sum of 0x0176 is stored as 0x01, 0x76.
    r[at] = static_cast<std::uint8_t>(sum >> 8);
    r[at + 1] = static_cast<std::uint8_t>(sum);
}

// The base record for most tests here. Its values are chosen so that neighbouring fields give
// different bytes, and each test changes just the fields it is about. Changing a value here
// changes the expected bytes in several tests below.
ProfileConfig sampleRecord()
{
    ProfileConfig c;
    c.liftOffDistance = 1;
    c.rippleControl = 1;
    c.motionSync = 1;
    // Stored in steps of 50 DPI: 16 stands for 800 and 520 for 26000.
    c.dpiValue = {16, 32, 48, 96, 200, 520, 0, 0};
    // The last entry is 2 on purpose: the DPI test expects the stage mask 0x3F, so a 2 leaves bit
    // 7 clear just as the 0 before it leaves bit 6 clear.
    c.stageEnabled = {1, 1, 1, 1, 1, 1, 0, 2};
    c.currentStage = 1;
    // The fourth colour byte, 0x55, must not show up in the DPI report, which takes three bytes
    // per stage.
    for (std::size_t i = 0; i < 8; ++i)
        c.dpiColour[i] = Colour{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(0x80 + i), 0xFF, 0x55};
    c.lightMode = 2;
    c.lightBrightness = 3;
    c.breathSpeed = 6;
    c.sleepTimer = 0x1F;
    c.lightOffTimer = 2;
    // Goes out in the lighting report, at byte 10 behind the light-off timer, and not in the
    // button report.
    c.debounceTime = 4;
    c.lightColour = Colour{0, 255, 0, 0};
    c.pollingRate = 3;
    for (std::size_t s = 1; s <= kButtonCount; ++s)
        buttonSlot(c, s) = defaultButtonBinding(s);
    return c;
}

// Compares the whole 56-byte report, so a stray byte in the zero tail after the checksum fails the
// test as well as a wrong field.
TEST(SettingsReports, DpiReportCarriesStagesColoursAndSensorOptions)
{
    ByteVec expected(56, 0);
    // Byte 1 is the report's length, 0x38 = 56. Byte 3 packs lift-off and ripple control as two
    // nibbles, 1 and 1 giving 0x11; byte 4 holds motion sync in its low nibble. Byte 5 has one bit
    // per enabled stage, so stages 0 to 5 give 0x3F.
    const ByteVec head{0x04, 0x38, 0x01, 0x11, 0x01, 0x3F};
    std::copy(head.begin(), head.end(), expected.begin());
    // 800, 1600, 2400, 4800, 10000 and 26000 DPI.
    const ByteVec low{0x20, 0x40, 0x60, 0xC0, 0x10, 0x90, 0, 0};
    // Low and high bytes travel in two separate blocks of eight, not as pairs. Stage 5 is 520 * 50
    // = 26000 = 0x6590, so 0x90 lands at byte 13 and 0x65 at byte 21.
    const ByteVec high{0x03, 0x06, 0x09, 0x12, 0x27, 0x65, 0, 0};
    std::copy(low.begin(), low.end(), expected.begin() + 8);
    std::copy(high.begin(), high.end(), expected.begin() + 16);
    // The record counts stages from 0 and the report from 1, so a current stage of 1 goes out as
    // 2.
    expected[24] = 2;
    for (std::size_t i = 0; i < 8; ++i) {
        expected[25 + 3 * i] = static_cast<std::uint8_t>(i);
        expected[26 + 3 * i] = static_cast<std::uint8_t>(0x80 + i);
        expected[27 + 3 * i] = 0xFF;
    }
    expected[49] = 1;
    putSum(expected, 50);

    EXPECT_EQ(dpiReport(sampleRecord()), expected);
}

TEST(SettingsReports, NegativeDpiIsSentAsZero)
{
    ProfileConfig c = sampleRecord();
    // -3 * 50 is -150, whose low byte would be 0x6A. The zeros in both halves show that the value
    // is held at 0 before it is split, and the checksum must be taken after that.
    c.dpiValue[0] = -3;
    const Report r = dpiReport(c);
    EXPECT_EQ(r[8], 0);
    EXPECT_EQ(r[16], 0);
    EXPECT_TRUE(checksumMatches(r, 50));
}

// The sleep timer 0x1F is cut into nibbles: the 1 becomes the high nibble of byte 4 and the F the
// high nibble of byte 5. Byte 4's low nibble is the breath speed turned round, 9 - 6 = 3, which
// gives 0x13.
TEST(SettingsReports, LightingReportSplitsTheSleepTimerAndOnlySomeModesTakeBrightness)
{
    struct Case {
        std::int32_t mode, brightness;
        std::uint8_t byte5;
    };
    // Byte 5's low nibble is the brightness for modes 1 and 5, so 3 gives 0xF3 and 15 gives 0xFF.
    // Modes 0 and 2 send 8 there whatever the record holds, which is why mode 0 is tried with 15
    // and mode 2 with 3.
    for (const Case& k : {Case{2, 3, 0xF8}, Case{1, 3, 0xF3}, Case{5, 15, 0xFF}, Case{0, 15, 0xF8}}) {
        ProfileConfig c = sampleRecord();
        c.lightMode = k.mode;
        c.lightBrightness = k.brightness;
        ByteVec expected{0x05, 0x0F, 0x01, static_cast<std::uint8_t>(k.mode), 0x13, k.byte5, 0, 255, 0, 2, 4, 0, 0, 0, 0};
        putSum(expected, 11);
        EXPECT_EQ(lightingReport(c), expected) << "mode " << k.mode;
    }
}

// The code byte halves as the option rises, 8, 4, 2, 1, and the byte after it is its complement: 4
// is followed by 0xFB.
TEST(SettingsReports, PollingReportCarriesIntervalAndComplement)
{
    // 6 and -1 lie outside the options 0 to 3 and give the same code as option 3, so an odd stored
    // value still makes a well-formed report.
    const std::pair<std::int32_t, std::uint8_t> cases[] = {{0, 8}, {1, 4}, {2, 2}, {3, 1}, {6, 1}, {-1, 1}};
    for (auto [option, code] : cases) {
        ProfileConfig c;
        c.pollingRate = option;
        EXPECT_EQ(pollingReport(c), (ByteVec{0x06, 0x09, 0x01, code, static_cast<std::uint8_t>(0xFF - code), 0, 0, 0, 0}))
            << option;
    }
}

// Slot s takes the three bytes from 3 * s, since the header fills the first three and slots count
// from 1. Slot 18 ends at byte 56, right before the checksum at 57.
TEST(SettingsReports, ButtonReportUsesEachSlotsStartPage)
{
    ProfileConfig c = sampleRecord();
    buttonSlot(c, 1).functionCode = kFunctionMacro;
    buttonSlot(c, 2).functionCode = kFunctionShortcut;
    buttonSlot(c, 2).shortcutModifiers = 0x0F;
    buttonSlot(c, 2).shortcutKey = 61; // F4
    buttonSlot(c, 7).functionCode = kFunctionMacro;
    buttonSlot(c, 9).functionCode = kFunctionMacro;

    const Report r = buttonReport(c);
    ASSERT_EQ(r.size(), 59u);
    EXPECT_EQ(ByteVec(r.begin(), r.begin() + 3), (ByteVec{0x08, 0x3B, 0x01}));
    // Cuts out one slot's three bytes. The casts to a signed type keep the iterator arithmetic
    // free of signed and unsigned mixing.
    auto slot = [&](std::size_t s) { return ByteVec(r.begin() + 3 * static_cast<long>(s), r.begin() + 3 * static_cast<long>(s) + 3); };
    EXPECT_EQ(slot(1), (ByteVec{18, 0, 1}));
    EXPECT_EQ(slot(2), (ByteVec{17, 15, 61}));
    EXPECT_EQ(slot(3), (ByteVec{4, 0, 0}));  // wheel click
    // The third byte of a macro slot is the page its macro starts at. Slot 1 starts at page 1 and
    // slot 7 at 1 + 6 * 4 = 25, so four pages are set aside per slot; slot 9 carries 0 instead of
    // following that step.
    EXPECT_EQ(slot(7), (ByteVec{18, 0, 25}));
    EXPECT_EQ(slot(9), (ByteVec{18, 0, 0}));
    EXPECT_EQ(slot(10), (ByteVec{16, 0, 3})); // easy aim
    EXPECT_EQ(slot(18), (ByteVec{10, 0, 0})); // wheel down
    EXPECT_TRUE(checksumMatches(r, 57));
}

MacroAction press(std::uint8_t code, std::uint16_t delay, std::uint8_t kind = ACTION_PRESS)
{
    MacroAction a;
    a.code = code;
    a.kind = kind;
    a.delay = delay;
    return a;
}

// Movement needs its own helper because the distances are signed and the code byte is fixed,
// unlike a key or button action.
MacroAction move(std::int32_t x, std::int32_t y, std::uint16_t delay)
{
    MacroAction a;
    a.code = CODE_MOUSE_MOVE;
    a.kind = ACTION_MOVE;
    a.delay = delay;
    a.moveX = x;
    a.moveY = y;
    return a;
}

// An action becomes one event, plus a second one when its delay is too long for a single byte.
TEST(SettingsReports, MacroEventEncoding)
{
    struct Case {
        MacroAction action;
        ByteVec events;
    };
    // Bit 7 of the first byte marks a release, which leaves seven bits for the delay: up to 127 it
    // fits. From 128 on, the remainder below 100 stays and the hundreds follow as a pair ending in
    // 3, so 250 gives 50 and then 2, 3. A remainder of 0 goes out as 1, as 200 shows. Distances
    // are 16-bit two's complement, high byte first: -2 is 0xFF, 0xFE.
    const Case cases[] = {
        {press(4, 250), {50, 4, 2, 3}},
        {press(4, 0), {1, 4}},
        {press(4, 127), {127, 4}},
        {press(4, 128), {28, 4, 1, 3}},
        {press(4, 200), {1, 4, 2, 3}},
        {press(4, 5, ACTION_RELEASE), {0x85, 4}},
        {press(4, 25000, ACTION_RELEASE), {0x81, 4, 250, 3}},
        {move(300, -2, 10), {10, 0xF6, 0x01, 0x2C, 0xFF, 0xFE}},
        {move(-999, 999, 1000), {1, 0xF6, 0xFC, 0x19, 0x03, 0xE7, 10, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(macroActionEvents(c.action), c.events) << "delay " << c.action.delay;
}

// Gathers the pages in the order they are sent. The callback gets a view, so the bytes are copied
// out before it returns.
std::vector<ByteVec> pagesOf(const ButtonBinding& b, std::uint8_t start)
{
    std::vector<ByteVec> pages;
    sendMacroPages(b, start, [&](std::span<const std::uint8_t> p) { pages.emplace_back(p.begin(), p.end()); });
    return pages;
}

// Events may fill bytes 29 to 128 of a page, 100 bytes. A page with a successor gives up the last
// two for a link, which leaves 49 two-byte events: 120 = 49 + 49 + 22.
TEST(SettingsReports, MacroOf120ActionsSpansThreePages)
{
    ButtonBinding b;
    b.functionCode = kFunctionMacro;
    b.macroMode = 2;
    b.macroExtra = 0x00030201;
    b.macroRepeat = 0;
    b.macroActionCount = 120;
    for (std::size_t i = 0; i < 120; ++i)
        b.macroActions[i] = press(static_cast<std::uint8_t>(4 + i % 20), 20, i % 2 ? ACTION_RELEASE : ACTION_PRESS);

    const auto pages = pagesOf(b, 1);
    ASSERT_EQ(pages.size(), 3u);
    const std::size_t firstAction[] = {0, 49, 98};
    const std::size_t actionCount[] = {49, 49, 22};
    for (std::size_t p = 0; p < 3; ++p) {
        const ByteVec& page = pages[p];
        ASSERT_EQ(page.size(), 131u);
        EXPECT_EQ(page[0], 0x09);
        EXPECT_EQ(page[1], 0x83);
        EXPECT_EQ(page[2], p + 1);
        // Counts two-byte units, not actions, and the link is one of them: 49 events and a link
        // make 50. The last page has no link, so its 22 events count as 22.
        EXPECT_EQ(page[28], p < 2 ? 50 : 22);
        for (std::size_t i = 0; i < actionCount[p]; ++i) {
            const MacroAction& a = b.macroActions[firstAction[p] + i];
            // Each action waits 20, which is 0x14; a release adds bit 7 and becomes 0x94.
            EXPECT_EQ(page[29 + 2 * i], a.kind == ACTION_RELEASE ? 0x94 : 0x14);
            EXPECT_EQ(page[30 + 2 * i], a.code);
        }
        const std::size_t end = 29 + 2 * actionCount[p];
        if (p < 2) {
            // The link is the number of the next page followed by 0xFE. Page index p is sent as
            // page p + 1, so its successor is p + 2.
            EXPECT_EQ(page[end], p + 2);
            EXPECT_EQ(page[end + 1], 0xFE);
        }
        for (std::size_t i = end + (p < 2 ? 2 : 0); i < 129; ++i)
            EXPECT_EQ(page[i], 0) << "page " << p + 1 << " byte " << i;
        EXPECT_TRUE(checksumMatches(page, 129));
    }
    // Mode, the three low bytes of the extra value with the lowest first, then the repeat count,
    // where the stored 0 is sent as 1. They are on the first page; bytes 3 to 27 of the second
    // stay zero.
    EXPECT_EQ(ByteVec(pages[0].begin() + 3, pages[0].begin() + 8), (ByteVec{2, 1, 2, 3, 1}));
    EXPECT_EQ(ByteVec(pages[1].begin() + 3, pages[1].begin() + 28), ByteVec(25, 0));
}

// Sixteen movements of six bytes fill 96 of the 100 event bytes. The seventeenth would need six
// more, and an event is not split across pages, so the link follows at once and the movement opens
// the next page.
TEST(SettingsReports, MovementThatDoesNotFitMovesToTheNextPage)
{
    ButtonBinding b;
    b.macroRepeat = 3;
    b.macroActionCount = 17;
    for (std::size_t i = 0; i < 16; ++i)
        b.macroActions[i] = move(1, 1, 5); // 96 event bytes
    b.macroActions[16] = move(2, 2, 5);
    const auto pages = pagesOf(b, 5);
    ASSERT_EQ(pages.size(), 2u);
    // A movement is three two-byte units, so sixteen of them and the link count 49.
    EXPECT_EQ(pages[0][28], 16 * 3 + 1);
    EXPECT_EQ(pages[0][29 + 96], 6);
    EXPECT_EQ(pages[0][29 + 97], 0xFE);
    EXPECT_EQ(pages[0][7], 3);
    EXPECT_EQ(pages[1][2], 6);
    EXPECT_EQ(pages[1][28], 3);
    EXPECT_EQ(ByteVec(pages[1].begin() + 29, pages[1].begin() + 35), (ByteVec{5, 0xF6, 0, 2, 0, 2}));
}

TEST(SettingsReports, EmptyMacroIsOneHeaderPageAndCountIsBounded)
{
    ButtonBinding b;
    auto pages = pagesOf(b, 9);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][2], 9);
    EXPECT_EQ(pages[0][7], 1); // repeat 0 goes out as 1
    EXPECT_EQ(pages[0][28], 0);

    // A count beyond the action area never reads past it.
    b.macroActionCount = 0xFFFF;
    // A delay of 1 keeps each action to a single unit, so the sum of the unit counts below gives
    // the number of actions that were read.
    for (auto& a : b.macroActions)
        a = press(4, 1);
    pages = pagesOf(b, 1);
    std::size_t units = 0;
    for (const auto& p : pages)
        units += p[28];
    // Each page except the last adds a link unit. With 190 actions at 49 a page there are four
    // pages, and the sum is 190 + 3 = 193.
    EXPECT_EQ(units, 190 + pages.size() - 1);
}

// Applies and returns the ids of the reports written, in order.
ByteVec appliedIds(const ProfileConfig& selected, const ProfileConfig& last, bool full)
{
    ByteVec ids;
    // A default `WriteResult` counts as arrived, so nothing stops the apply early and the ids show
    // what it chose to send.
    applyProfile(selected, last, full, [&](std::span<const std::uint8_t> r) {
        ids.push_back(r[0]);
        return WriteResult{};
    });
    return ids;
}

TEST(ApplyProfile, FullApplySendsEveryGroupAndEveryMacro)
{
    // The same record is passed as selected and last, so without the full flag just the prologue
    // would go.
    ProfileConfig c = sampleRecord();
    EXPECT_EQ(appliedIds(c, c, true), (ByteVec{0x0C, 0x04, 0x05, 0x06, 0x08}));
    buttonSlot(c, 3).functionCode = kFunctionMacro;
    buttonSlot(c, 12).functionCode = kFunctionMacro;
    // Macro pages come after the button report, and an empty macro still takes one page, hence two
    // 0x09 for two macro buttons.
    EXPECT_EQ(appliedIds(c, c, true), (ByteVec{0x0C, 0x04, 0x05, 0x06, 0x08, 0x09, 0x09}));
}

TEST(ApplyProfile, OnlyChangedGroupsAreSent)
{
    struct Case {
        const char* what;
        std::function<void(ProfileConfig&)> change;
        ByteVec ids;
    };
    // The prologue goes even when nothing differs. Reserved fields count towards the group they
    // belong to, while move mode, profile name and spare colours belong to none and send nothing
    // more. A macro edit marks the buttons too, but its pages follow just for a button set to a
    // macro, and a new macro name alone does not send them.
    const Case cases[] = {
        {"nothing", [](ProfileConfig&) {}, {0x0C}},
        {"sleep timer", [](ProfileConfig& c) { c.sleepTimer = 6; }, {0x0C, 0x05}},
        {"reserved 2388", [](ProfileConfig& c) { c.reserved2388 = 9; }, {0x0C, 0x05}},
        {"light colour", [](ProfileConfig& c) { c.lightColour.blue = 1; }, {0x0C, 0x05}},
        {"high-speed polling", [](ProfileConfig& c) { c.highSpeedPollingRate = 6; }, {0x0C, 0x06}},
        {"stage", [](ProfileConfig& c) { c.currentStage = 4; }, {0x0C, 0x04}},
        {"dpi copy", [](ProfileConfig& c) { c.dpiValueCopy[7] = 1; }, {0x0C, 0x04}},
        {"reserved 2224", [](ProfileConfig& c) { c.reserved2224 = 1; }, {0x0C, 0x04}},
        {"stage colour", [](ProfileConfig& c) { c.dpiColour[3].red = 9; }, {0x0C, 0x04}},
        {"move mode", [](ProfileConfig& c) { c.moveMode = 1; }, {0x0C}},
        {"name", [](ProfileConfig& c) { c.profileName[0] = u'x'; }, {0x0C}},
        {"spare colour", [](ProfileConfig& c) { c.spareColour[0].red = 1; }, {0x0C}},
        {"reserved slot", [](ProfileConfig& c) { buttonSlot(c, 20).reserved70[5] = 1; }, {0x0C, 0x08}},
        {"button", [](ProfileConfig& c) { buttonSlot(c, 4).functionCode = 9; }, {0x0C, 0x08}},
        {"macro of a non-macro button",
         [](ProfileConfig& c) { buttonSlot(c, 2).macroActions[0].delay = 3; }, {0x0C, 0x08}},
        {"macro repeat of a macro button",
         [](ProfileConfig& c) { buttonSlot(c, 1).macroRepeat = 4; }, {0x0C, 0x08, 0x09}},
        {"macro name only", [](ProfileConfig& c) { buttonSlot(c, 1).macroName[0] = u'm'; }, {0x0C, 0x08}},
    };
    ProfileConfig last = sampleRecord();
    // Slot 1 has to be a macro button in both records, so that the macro cases differ by the
    // edited field alone and not by the function code.
    buttonSlot(last, 1).functionCode = kFunctionMacro;
    for (const Case& k : cases) {
        ProfileConfig selected = last;
        k.change(selected);
        EXPECT_EQ(appliedIds(selected, last, false), k.ids) << k.what;
    }
}

TEST(ApplyProfile, HighSpeedPollingChangeSendsTheNormalPollingRate)
{
    ProfileConfig last = sampleRecord();
    ProfileConfig selected = last;
    selected.pollingRate = 1;
    // Both records hold the same normal rate, so the high-speed field is the one difference. The
    // report still carries the code for option 1, which is 4, and nothing of the 5.
    last.pollingRate = 1;
    selected.highSpeedPollingRate = 5;
    std::vector<ByteVec> reports;
    applyProfile(selected, last, false, [&](std::span<const std::uint8_t> r) {
        reports.emplace_back(r.begin(), r.end());
        return WriteResult{};
    });
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], (ByteVec{0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0, 0}));
    EXPECT_EQ(reports[1], (ByteVec{0x06, 0x09, 0x01, 4, 0xFB, 0, 0, 0, 0}));
}

// What the apply does after a group that did not reach the mouse: a reason after which nothing
// can arrive ends it; an unconfirmed group does not.
TEST(ApplyProfile, AGroupThatCannotHaveArrivedEndsTheApply)
{
    struct Case {
        const char* what;
        std::uint8_t failingId;
        Delivery delivery;
        ByteVec written;
        std::vector<SettingsGroup> sent;
        std::vector<std::pair<SettingsGroup, bool>> notSent; // group, attempted
    };
    using G = SettingsGroup;
    // The sample record has no macro button, so a complete apply is five reports. Each row's
    // unsent groups include those never tried, with `attempted` false. In the last row both
    // records agree on the polling rate, so a report the link does not carry still counts as sent.
    const Case cases[] = {
        {"read-only prologue", 0x0C, Delivery::CannotWriteSettings, {0x0C}, {},
         {{G::Prologue, true}, {G::Dpi, false}, {G::Lighting, false}, {G::Polling, false}, {G::Buttons, false}}},
        {"device gone at lighting", 0x05, Delivery::DeviceGone, {0x0C, 0x04, 0x05}, {G::Prologue, G::Dpi},
         {{G::Lighting, true}, {G::Polling, false}, {G::Buttons, false}}},
        {"failed dpi", 0x04, Delivery::WriteFailed, {0x0C, 0x04}, {G::Prologue},
         {{G::Dpi, true}, {G::Lighting, false}, {G::Polling, false}, {G::Buttons, false}}},
        {"unconfirmed dpi", 0x04, Delivery::NotAcknowledged, {0x0C, 0x04, 0x05, 0x06, 0x08},
         {G::Prologue, G::Lighting, G::Polling, G::Buttons}, {{G::Dpi, true}}},
        {"polling set by the link", 0x06, Delivery::NotCarried, {0x0C, 0x04, 0x05, 0x06, 0x08},
         {G::Prologue, G::Dpi, G::Lighting, G::Polling, G::Buttons}, {}},
    };
    const ProfileConfig c = sampleRecord();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ByteVec written;
        const ApplyResult r = applyProfile(c, c, true, [&](std::span<const std::uint8_t> report) {
            written.push_back(report[0]);
            return WriteResult{report[0] == k.failingId ? k.delivery : Delivery::Sent};
        });
        EXPECT_EQ(written, k.written);
        std::vector<SettingsGroup> sent;
        for (const GroupDelivery& g : r.sent)
            sent.push_back(g.group);
        EXPECT_EQ(sent, k.sent);
        std::vector<std::pair<SettingsGroup, bool>> notSent;
        for (const GroupDelivery& g : r.notSent) {
            notSent.emplace_back(g.group, g.attempted);
            // Groups that were never tried carry the reason that stopped the apply, not a value of
            // their own.
            EXPECT_EQ(g.delivery, k.delivery);
        }
        EXPECT_EQ(notSent, k.notSent);
        EXPECT_EQ(r.reachedMouse(), k.notSent.empty());
    }
}

// No connection for a report after earlier ones of the same apply arrived: the mouse went away
// during the apply (a hot-plug between two reports), which is not the same as no mouse at all.
TEST(ApplyProfile, AConnectionLostBetweenTwoReportsIsTheMouseGoingAway)
{
    struct Case {
        std::uint8_t lostAt;
        Delivery told;
    };
    const Case cases[] = {{0x05, Delivery::DeviceGone}, {0x0C, Delivery::NotConnected}};
    const ProfileConfig c = sampleRecord();
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.lostAt));
        bool lost = false;
        const ApplyResult r = applyProfile(c, c, true, [&](std::span<const std::uint8_t> report) {
            // Once lost, the connection stays lost: without the latch a later report would be
            // answered as sent.
            lost = lost || report[0] == k.lostAt;
            return WriteResult{lost ? Delivery::NotConnected : Delivery::Sent};
        });
        ASSERT_FALSE(r.notSent.empty());
        for (const GroupDelivery& g : r.notSent)
            EXPECT_EQ(g.delivery, k.told);
    }
}

// The polling rate over Bluetooth: the link sets it, so the report never goes. That counts as
// done only when the mouse is known to hold the profile's value; otherwise it is named as not
// set, the groups after it still go, and a reason that stops the apply still comes first.
TEST(ApplyProfile, ASettingTheConnectionCannotCarryIsNotSentUnlessTheMouseHoldsItAlready)
{
    struct Case {
        const char* what;
        int lastPolling;           // what lastApplied says the mouse has
        bool pollingUnconfirmed;   // whether that is known
        Delivery buttons;          // the button report's fate
        bool pollingSent;
        std::optional<Delivery> failure;
    };
    const Case cases[] = {
        {"the mouse holds it", 3, false, Delivery::Sent, true, std::nullopt},
        {"the mouse holds another", 1, false, Delivery::Sent, false, Delivery::NotCarried},
        {"not known what the mouse holds", 3, true, Delivery::Sent, false, Delivery::NotCarried},
        {"a later group fails too", 1, false, Delivery::WriteFailed, false, Delivery::WriteFailed},
    };
    // The full flag makes the polling report go to the callback even in the rows where both
    // records hold 3.
    const ProfileConfig selected = sampleRecord(); // polling 3
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ProfileConfig last = selected;
        last.pollingRate = k.lastPolling;
        ChangeSet unconfirmed;
        unconfirmed.polling = k.pollingUnconfirmed;
        ByteVec written;
        const ApplyResult r = applyProfile(
            selected, last, true,
            [&](std::span<const std::uint8_t> report) {
                written.push_back(report[0]);
                if (report[0] == 0x06)
                    return WriteResult{Delivery::NotCarried};
                return WriteResult{report[0] == 0x08 ? k.buttons : Delivery::Sent};
            },
            unconfirmed);
        EXPECT_EQ(written, (ByteVec{0x0C, 0x04, 0x05, 0x06, 0x08})) << "every other group still goes";
        EXPECT_EQ(r.wasSent(SettingsGroup::Polling), k.pollingSent);
        EXPECT_EQ(r.wasSent(SettingsGroup::Buttons), k.buttons == Delivery::Sent);
        // One result is reported for the whole apply. In the last row polling comes first in
        // sending order, yet the button report's failure is the one given, as it outranks a
        // setting the link cannot carry.
        EXPECT_EQ(r.failure(), k.failure);
    }
}

// A write that went out but was never confirmed leaves the mouse's state unknown: when the user
// puts the record back to what lastApplied holds, the next apply still sends the group. What
// was never tried, or was refused by a connection that takes no writes, stays as it was.
TEST(ApplyProfile, AnUnconfirmedGroupIsSentAgainEvenWhenTheRecordIsPutBack)
{
    struct Case {
        const char* what;
        Delivery dpi;
        bool dpiSentAgain;
    };
    const Case cases[] = {
        {"unacknowledged", Delivery::NotAcknowledged, true},
        {"failed part-way", Delivery::WriteFailed, true},
        {"cut off", Delivery::DeviceGone, true},
        {"no connection took it", Delivery::CannotWriteSettings, false},
        {"arrived, so the mouse holds the edit", Delivery::Sent, true},
    };
    const ProfileConfig original = sampleRecord();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ProfileConfig last = original;
        ProfileConfig edited = original;
        edited.dpiValue[0] = 40;
        ChangeSet unconfirmed;
        const ApplyResult first = applyProfile(edited, last, false, [&](std::span<const std::uint8_t> report) {
            return WriteResult{report[0] == 0x04 ? k.dpi : Delivery::Sent};
        });
        // Both updates belong between two applies: the first copies what arrived into the last
        // applied record, the second marks the groups whose state is now unknown. Without the
        // mark, an unacknowledged edit from 16 to 40 that is put back to 16 would compare equal
        // and the mouse might keep 40.
        recordDelivered(first, edited, last);
        settleUnconfirmed(unconfirmed, first);

        // The user goes back to the value the mouse had before.
        ByteVec written;
        const ApplyResult second = applyProfile(
            original, last, false,
            [&](std::span<const std::uint8_t> report) {
                written.push_back(report[0]);
                return WriteResult{};
            },
            unconfirmed);
        // The row where the edit arrived sends DPI again for another reason than the unconfirmed
        // ones: the last applied record now holds 40, so going back to 16 is an ordinary change.
        EXPECT_EQ(written, k.dpiSentAgain ? (ByteVec{0x0C, 0x04}) : (ByteVec{0x0C}));
        settleUnconfirmed(unconfirmed, second);
        EXPECT_EQ(unconfirmed, ChangeSet{}) << "once sent, the group is known again";
    }
}

TEST(ApplyProfile, WhatDidNotArriveStaysPending)
{
    ProfileConfig last = sampleRecord();
    buttonSlot(last, 1).functionCode = kFunctionMacro;
    ProfileConfig selected = last;
    selected.dpiValue[2] = 77;
    selected.lightColour.red = 5;
    buttonSlot(selected, 4).functionCode = 9;
    buttonSlot(selected, 1).macroRepeat = 3;
    // The DPI and button reports arrive; the lighting report and the macro's pages do not.
    const ApplyResult r = applyProfile(selected, last, false, [](std::span<const std::uint8_t> report) {
        const bool lost = report[0] == 0x05 || report[0] == 0x09;
        return WriteResult{lost ? Delivery::NotAcknowledged : Delivery::Sent};
    });
    ASSERT_FALSE(r.reachedMouse());
    recordDelivered(r, selected, last);
    EXPECT_EQ(last.dpiValue[2], 77);
    EXPECT_EQ(buttonSlot(last, 4).functionCode, 9);
    EXPECT_NE(last.lightColour.red, 5);
    // The button report arrived, so slot 4's new function is recorded, but a macro's content is
    // taken over when its own pages arrive. Slot 1 therefore keeps its old repeat count.
    EXPECT_NE(buttonSlot(last, 1).macroRepeat, 3u);
    // The next apply sends exactly what is still missing.
    ChangeSet pending;
    pending.lighting = true;
    // Still pending although its report arrived, because the macro's repeat count differs and a
    // macro difference marks the buttons as well. Macros are indexed from 0, so slot 1 is entry 0.
    pending.buttons = true;
    pending.macros[0] = true;
    EXPECT_EQ(detectChanges(selected, last, false), pending);
}

// A record read from a crafted file may hold any value in its fields: the reports keep the low
// bits, as they do for valid values, and the arithmetic never overflows (checked by the
// sanitizer build).
TEST(SettingsReports, ExtremeFieldValuesGiveTheirLowBits)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* what;
        void (*set)(ProfileConfig&);
        std::uint8_t id;
        std::size_t at;
        std::uint8_t expected;
    };
    // The nibbles are added, not merged bit by bit: with both fields at the maximum, 0xF0 + 0xFF =
    // 0x1EF and 0xEF is kept. The lowest breath speed gives 9 + 0x80000000, whose low byte is 9.
    // Other fields are set to values that add nothing to the byte looked at, such as a breath
    // speed of 9, which turns into 0.
    const Case cases[] = {
        {"lift-off and ripple at the top", [](ProfileConfig& c) { c.liftOffDistance = kMax; c.rippleControl = kMax; }, 0x04, 3, 0xEF},
        {"lift-off at the bottom", [](ProfileConfig& c) { c.liftOffDistance = kMin; c.rippleControl = -1; }, 0x04, 3, 0xFF},
        {"angle snap and motion sync", [](ProfileConfig& c) { c.angleSnap = kMin; c.motionSync = kMax; }, 0x04, 4, 0xFF},
        {"breath speed at the bottom", [](ProfileConfig& c) { c.breathSpeed = kMin; c.sleepTimer = 0; }, 0x05, 4, 0x09},
        {"sleep timer at the top", [](ProfileConfig& c) { c.sleepTimer = kMax; c.breathSpeed = 9; c.lightMode = 0; }, 0x05, 5, 0xF8},
        {"sleep timer at the bottom", [](ProfileConfig& c) { c.sleepTimer = kMin; c.breathSpeed = 9; }, 0x05, 4, 0x00},
        {"a valid record", [](ProfileConfig& c) { c.liftOffDistance = 2; c.rippleControl = 1; }, 0x04, 3, 0x21},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ProfileConfig c = sampleRecord();
        k.set(c);
        const Report r = k.id == 0x04 ? dpiReport(c) : lightingReport(c);
        EXPECT_EQ(r[k.at], k.expected);
    }
}

} // namespace
} // namespace kestrova
