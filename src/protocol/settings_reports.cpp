/*
 * Encodes a ProfileConfig into the byte reports sent to the mouse. The DPI, lighting, button and
 * macro encoders take a zeroed frame, write their fields at fixed offsets and seal it last; the
 * prologue and polling reports are short literal frames without a sum. Macros can outgrow one
 * report, so sendMacroPages packs the events from macroActionEvents into numbered pages and hands
 * each to a callback.
 */
#include "protocol/settings_reports.h"

#include <algorithm>

#include "protocol/button_functions.h"
#include "protocol/mouse_description.h"
#include "protocol/report_frame.h"
#include "protocol/settings_layout.h"

namespace kestrova {

namespace {

std::uint8_t low8(std::int64_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

// Record fields come from files and may hold any value; the reports keep only their low bits,
// so they are combined as unsigned words, which wrap instead of overflowing. For every value a
// valid record holds the bytes are the same as with plain int arithmetic.
std::uint32_t word(std::int32_t v) { return static_cast<std::uint32_t>(v); }
// nibbles(2, 1) gives 0x21. The low value is not masked, so one above 15 carries into the high
// nibble: nibbles(1, 16) gives 0x20.
std::uint8_t nibbles(std::int32_t high, std::int32_t low) { return static_cast<std::uint8_t>(word(high) * 16u + word(low)); }

namespace page_at {
// These offsets count from the start of the report, not from kPayloadStart as the block layouts
// do.
inline constexpr std::size_t kMode = 3;
inline constexpr std::size_t kExtra = 4;
inline constexpr std::size_t kRepeat = 7;
inline constexpr std::size_t kUnits = 28;
// 29 + 98 = 127, so a full page still has bytes 127 and 128 for the closing pair, just before the
// checksum at 129.
inline constexpr std::size_t kEvents = 29;
// Event bytes a page may hold before the continuation pair must take over.
inline constexpr std::size_t kEventCapacity = 98;
} // namespace page_at

} // namespace

Report prologueReport() { return {0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0, 0}; }

Report dpiReport(const ProfileConfig& c)
{
    using namespace dpi_block;
    Report r = newReport(report_id::kDpi, report_length::kDpi);
    const Bytes b = Bytes(r).subspan(kPayloadStart);
    b[kSensor1] = nibbles(c.liftOffDistance, c.rippleControl);
    b[kSensor2] = nibbles(c.angleSnap, c.motionSync);
    std::uint8_t enabled = 0;
    for (std::size_t i = 0; i < kStageCount; ++i) {
        // Only the exact value 1 enables a stage; anything else leaves its bit clear.
        if (c.stageEnabled[i] == 1)
            enabled = static_cast<std::uint8_t>(enabled | (1u << i));
        // Widened before multiplying so that a huge record value cannot overflow. A product of 800
        // (0x0320) is stored as 0x20 and 0x03; a negative one leaves both bytes zero.
        const std::int64_t dpi = static_cast<std::int64_t>(c.dpiValue[i]) * kMouse.dpiUnit;
        if (dpi >= 0) {
            b[kLowBytes + i] = low8(dpi);
            b[kHighBytes + i] = low8(dpi >> 8);
        }
        b[kColours + kColourSize * i] = c.dpiColour[i].red;
        b[kColours + kColourSize * i + 1] = c.dpiColour[i].green;
        b[kColours + kColourSize * i + 2] = c.dpiColour[i].blue;
    }
    b[kEnabledBits] = enabled;
    // The record counts stages from 0 and the mouse from 1; widening keeps the addition from
    // overflowing.
    b[kStage] = low8(static_cast<std::int64_t>(c.currentStage) + 1);
    b[kEnd] = 1;
    sealReport(r, checksum_at::kDpi);
    return r;
}

Report lightingReport(const ProfileConfig& c)
{
    using namespace lighting_block;
    Report r = newReport(report_id::kLighting, report_length::kLighting);
    const Bytes b = Bytes(r).subspan(kPayloadStart, kSize);
    b[kMode] = low8(c.lightMode);
    // The sleep timer is split over two bytes. With sleepTimer 0x25, breathSpeed 3 and brightness
    // 4, this byte is 0x20 | 6 = 0x26 and the next is 0x54. A breathSpeed above 9 wraps and spills
    // into the sleep nibble.
    b[kSpeedAndSleep] = static_cast<std::uint8_t>((word(c.sleepTimer) & 0xF0u) | (9u - word(c.breathSpeed)));
    const std::int32_t brightness = kMouse.takesBrightness(c.lightMode) ? c.lightBrightness : kMouse.unusedBrightness;
    b[kBrightnessAndSleep] = static_cast<std::uint8_t>((word(c.sleepTimer) * 16u) | word(brightness));
    b[kColour] = c.lightColour.red;
    b[kColour + 1] = c.lightColour.green;
    b[kColour + 2] = c.lightColour.blue;
    b[kOffTimer] = low8(c.lightOffTimer);
    b[kDebounce] = low8(c.debounceTime);
    sealReport(r, checksum_at::kLighting);
    return r;
}

Report pollingReport(const ProfileConfig& c)
{
    const std::uint8_t code = kMouse.pollingIntervalCode(c.pollingRate);
    // The code is followed by its complement instead of a sum: code 4 gives 0x04, 0xFB.
    return {report_id::kPolling, 0x09, 0x01, code, static_cast<std::uint8_t>(0xFF - code), 0, 0, 0, 0};
}

Report buttonReport(const ProfileConfig& c)
{
    Report r = newReport(report_id::kButtons, report_length::kButtons);
    for (std::size_t s = 0; s < kButtonCount; ++s) {
        const auto bytes = encodeButtonFunction(c.buttons[s], macroStartPage[s]);
        // Slot s starts at byte 3 + 3 * s, so slot 2 starts at byte 9.
        std::copy(bytes.begin(), bytes.end(), r.begin() + static_cast<std::ptrdiff_t>(kPayloadStart + 3 * s));
    }
    sealReport(r, checksum_at::kButtons);
    return r;
}

// Encodes one action as byte pairs: two bytes for a key or button event, six for a move, and two
// more for a long delay. The size must stay even, because sendMacroPages counts units as size / 2.
std::vector<std::uint8_t> macroActionEvents(const MacroAction& a)
{
    const unsigned d = a.delay;
    // Delays of 128 ms or more travel as hundreds in an extension pair and the rest in the event.
    const unsigned rest = d <= 127 ? d : d % 100;
    // A delay of 250 becomes 50 here plus the pair 2, 3 below. A remainder of 0 is sent as 1, so
    // 300 travels as 1 plus three hundreds.
    const auto t = static_cast<std::uint8_t>(rest == 0 ? 1 : rest);
    std::vector<std::uint8_t> e;
    if (a.kind == ACTION_MOVE) {
        const auto x = static_cast<std::uint32_t>(a.moveX);
        const auto y = static_cast<std::uint32_t>(a.moveY);
        e = {t, CODE_MOUSE_MOVE, static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x),
             static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y)};
    } else if (a.kind == ACTION_PRESS) {
        e = {t, a.code};
    } else {
        // t is at most 127, which leaves bit 7 free to tell these events from presses.
        e = {static_cast<std::uint8_t>(t | 0x80), a.code};
    }
    if (d >= 128) {
        // The hundreds must fit one byte, so 25599 is the longest delay kept whole.
        e.push_back(static_cast<std::uint8_t>(d / 100));
        e.push_back(3);
    }
    return e;
}

void sendMacroPages(const ButtonBinding& b, std::uint8_t startPage,
                    const std::function<void(std::span<const std::uint8_t>)>& send)
{
    using namespace page_at;
    const std::size_t count = std::min<std::size_t>(b.macroActionCount, kMaxMacroActions);
    std::size_t next = 0;
    auto page = startPage;
    bool first = true;
    // The body runs at least once, so a macro without actions still sends one page with zero
    // units.
    do {
        Report r = newReport(report_id::kMacroPage, report_length::kMacroPage, page);
        // Mode, extra and repeat go on the first page only; continuation pages leave those bytes
        // zero.
        if (first) {
            r[kMode] = low8(b.macroMode);
            r[kExtra] = low8(b.macroExtra);
            r[kExtra + 1] = low8(b.macroExtra >> 8);
            r[kExtra + 2] = low8(b.macroExtra >> 16);
            const std::uint8_t repeat = low8(b.macroRepeat);
            r[kRepeat] = repeat == 0 ? 1 : repeat;
        }
        std::size_t used = 0;
        std::uint8_t units = 0;
        bool full = false;
        while (next < count) {
            const auto events = macroActionEvents(b.macroActions[next]);
            // An action is never split. Twelve 8-byte actions use 96 bytes; a thirteenth would
            // need 104, so it is encoded again on the next page. The longest action fits an empty
            // page, so every page makes progress.
            if (used + events.size() > kEventCapacity) {
                // The action moves to the next page; a pair pointing there closes this one.
                r[kEvents + used] = static_cast<std::uint8_t>(page + 1);
                r[kEvents + used + 1] = 0xFE;
                // The closing pair counts as a unit too.
                ++units;
                full = true;
                break;
            }
            std::copy(events.begin(), events.end(), r.begin() + static_cast<std::ptrdiff_t>(kEvents + used));
            used += events.size();
            units = static_cast<std::uint8_t>(units + events.size() / 2);
            ++next;
        }
        r[kUnits] = units;
        // Sealed only now because the sum also covers the unit count.
        sealReport(r, checksum_at::kMacroPage);
        // The span points into r, which is gone after this pass, so the callback must use or copy
        // the bytes before returning.
        send(r);
        first = false;
        ++page;
        if (!full)
            break;
    } while (true);
}

} // namespace kestrova
