/*
 * Checks reports sent to the virtual mouse and applies the valid ones to its state. Whole reports
 * are dispatched by their id, macro chunks are collected by an assembler that remembers its
 * progress between calls, and 4 kHz receiver reports have their own entry, which yields queries
 * only. Each path returns a verdict that names the report and carries either a refusal reason or,
 * for a query, the request to answer. Checks come before changes to the device state, so a refused
 * report leaves that state as it was.
 */
#include "sim/report_intake.h"

#include "sim/macro_memory.h"

#include <array>
#include <cstdio>

namespace kestrova {

namespace R = sim_report;
namespace M = macro_page_layout;

namespace {

// The digits argument is the minimum width, padded with zeros: 10 gives 0x0A, and with four digits
// 0x000A.
std::string hex(unsigned value, int digits = 2)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

IntakeVerdict refused(std::string what, std::string reason)
{
    IntakeVerdict v;
    v.what = std::move(what);
    v.reason = std::move(reason);
    return v;
}

// The flag settingsWrite marks a completed write; queries and the first two macro chunks pass
// false.
IntakeVerdict accepted(std::string what, bool settingsWrite)
{
    IntakeVerdict v;
    v.accepted = true;
    v.settingsWrite = settingsWrite;
    v.what = std::move(what);
    return v;
}

// Empty when the size, the length byte and the page byte are as the report needs.
std::string frameProblem(ConstBytes r, std::size_t size, std::optional<std::uint8_t> page)
{
    // The size must be checked first, because the later lines and the callers index into the
    // report on the strength of it.
    if (r.size() != size)
        return "size " + std::to_string(r.size()) + ", expected " + std::to_string(size);
    if (r[R::kLength] != size)
        return "length byte " + hex(r[R::kLength]) + ", expected " + hex(static_cast<unsigned>(size));
    // Without a page value the byte is left to the caller, as for macro pages, where it is the
    // page number.
    if (page && r[R::kPage] != *page)
        return "page byte " + hex(r[R::kPage]) + ", expected " + hex(*page);
    return {};
}

// Empty when the sum stored at `at` matches the payload from byte 3 up to it.
std::string sumProblem(ConstBytes r, std::size_t at)
{
    // Reads two bytes at the given position, so the caller must have checked the report's size
    // before.
    const std::uint16_t stored = storedSum(r, at);
    const std::uint16_t computed = byteSum(r.subspan(R::kPayload, at - R::kPayload));
    if (stored == computed)
        return {};
    return "checksum " + hex(stored, 4) + ", expected " + hex(computed, 4);
}

// Shared by the feature-path and 4 kHz queries. The requested length must equal the report's full
// size, so a partial read is refused.
std::string queryProblem(std::uint8_t id, std::uint8_t length, std::uint8_t value)
{
    const auto expected = readableReportLength(id);
    if (!expected)
        return "report " + hex(id) + " cannot be read back";
    if (length != *expected)
        return "asks for " + std::to_string(length) + " bytes of report " + hex(id) + ", which has " +
               std::to_string(*expected);
    if (value != 1)
        return "query value " + std::to_string(value) + ", expected 1";
    return {};
}

bool allZero(ConstBytes b)
{
    for (std::uint8_t v : b)
        if (v != 0)
            return false;
    return true;
}

// The prologue carries no settings, so its bytes are compared with one fixed sequence and the
// device state is not touched. It still counts as a settings write in the verdict.
IntakeVerdict takePrologue(ConstBytes r)
{
    constexpr std::array<std::uint8_t, R::kPrologueSize> fixed{0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0, 0};
    if (auto p = frameProblem(r, R::kPrologueSize, 1); !p.empty())
        return refused("prologue", p);
    for (std::size_t i = 0; i < fixed.size(); ++i)
        if (r[i] != fixed[i])
            return refused("prologue", "byte " + std::to_string(i) + " is " + hex(r[i]) + ", expected " + hex(fixed[i]));
    return accepted("prologue", true);
}

IntakeVerdict takeDpi(DeviceState& s, ConstBytes r)
{
    if (auto p = frameProblem(r, R::kDpiSize, 1); !p.empty())
        return refused("DPI report", p);
    if (auto p = sumProblem(r, R::kDpiChecksum); !p.empty())
        return refused("DPI report", p);
    // Checked before the first assignment, so that a bad stage number cannot leave half of the
    // report applied.
    const std::uint8_t stage = r[R::kDpiCurrentStage];
    if (stage < 1 || stage > kSimStageCount)
        return refused("DPI report", "current stage " + std::to_string(stage) + " is not 1 to 8");
    // Two options share each byte: 0x12 gives lift-off 1 and ripple 2.
    s.sensor.liftOff = static_cast<std::uint8_t>(r[R::kDpiLiftRipple] >> 4);
    s.sensor.ripple = static_cast<std::uint8_t>(r[R::kDpiLiftRipple] & 0x0F);
    s.sensor.angleSnap = static_cast<std::uint8_t>(r[R::kDpiSnapSync] >> 4);
    s.sensor.motionSync = static_cast<std::uint8_t>(r[R::kDpiSnapSync] & 0x0F);
    for (std::size_t i = 0; i < kSimStageCount; ++i) {
        StageSetting& st = s.stages[i];
        // Bit 0 belongs to stage 1, so 0x3F enables stages 1 to 6.
        st.enabled = (r[R::kDpiEnabledBits] >> i) & 1;
        // Low and high bytes sit in two separate arrays: low 0x40 and high 0x06 give 0x0640, which
        // is 1600.
        st.dpi = static_cast<std::uint16_t>(r[R::kDpiLow + i] | (r[R::kDpiHigh + i] << 8));
        st.colour = Rgb{r[R::kDpiColours + 3 * i], r[R::kDpiColours + 3 * i + 1], r[R::kDpiColours + 3 * i + 2]};
    }
    s.activeStage = stage;
    return accepted("DPI report", true);
}

IntakeVerdict takeLighting(DeviceState& s, ConstBytes r)
{
    if (auto p = frameProblem(r, R::kLightingSize, 1); !p.empty())
        return refused("lighting report", p);
    if (auto p = sumProblem(r, R::kLightingChecksum); !p.empty())
        return refused("lighting report", p);
    const std::uint8_t sleepSpeed = r[R::kLightSleepSpeed];
    const std::uint8_t sleepBrightness = r[R::kLightSleepBrightness];
    s.lighting.mode = r[R::kLightMode];
    s.lighting.speed = static_cast<std::uint8_t>(sleepSpeed & 0x0F);
    s.lighting.brightness = static_cast<std::uint8_t>(sleepBrightness & 0x0F);
    s.lighting.colour = Rgb{r[R::kLightColour], r[R::kLightColour + 1], r[R::kLightColour + 2]};
    // The sleep timer is split over the high nibbles of two bytes, its upper half beside the
    // speed. Bytes 0x13 and 0x28 give speed 3, brightness 8 and timer 0x12, which is 18.
    s.sleepTimer = static_cast<std::uint8_t>((sleepSpeed & 0xF0) | (sleepBrightness >> 4));
    s.lightOffTimer = r[R::kLightOff];
    s.debounce = r[R::kLightDebounce];
    return accepted("lighting report", true);
}

// This report is guarded by a complement instead of a sum: code 4 needs 0xFB beside it. The
// interval is tested separately, since a code such as 3 with complement 0xFC passes the first
// check.
IntakeVerdict takePolling(DeviceState& s, ConstBytes r)
{
    if (auto p = frameProblem(r, R::kPollingSize, 1); !p.empty())
        return refused("polling report", p);
    const std::uint8_t code = r[R::kPollingCode];
    const std::uint8_t complement = r[R::kPollingComplement];
    if (complement != 0xFF - code)
        return refused("polling report", "complement " + hex(complement) + " does not match code " + hex(code));
    if (!isPollingInterval(code))
        return refused("polling report", "interval code " + std::to_string(code) + " is not 1, 2, 4 or 8");
    s.pollingInterval = code;
    return accepted("polling report", true);
}

IntakeVerdict takeButtons(DeviceState& s, ConstBytes r)
{
    if (auto p = frameProblem(r, R::kButtonsSize, 1); !p.empty())
        return refused("button report", p);
    if (auto p = sumProblem(r, R::kButtonsChecksum); !p.empty())
        return refused("button report", p);
    for (std::size_t b = 0; b < kSimButtonCount; ++b) {
        // Three bytes per button, in button order: the third button (b = 2) starts 6 bytes into
        // the payload. The types and parameters are stored as they come, without a range check.
        const std::size_t at = R::kPayload + 3 * b;
        s.buttons[b] = ButtonTriple{r[at], r[at + 1], r[at + 2]};
    }
    return accepted("button report", true);
}

// Two bytes per unit and 100 bytes of room allow 50 units; 51 is refused. Both macro paths call
// this before storing a page.
std::string unitProblem(const MacroPage& payload, std::uint8_t page)
{
    const std::size_t units = payload[M::kUnitCount];
    if (units * 2 > M::kMaxEventBytes)
        return "page " + std::to_string(page) + " claims " + std::to_string(units) + " units";
    return {};
}

IntakeVerdict takeWholeMacroPage(DeviceState& s, ConstBytes r)
{
    if (auto p = frameProblem(r, R::kMacroPageSize, std::nullopt); !p.empty())
        return refused("macro page", p);
    const std::uint8_t page = r[R::kPage];
    const std::string what = "macro page " + std::to_string(page);
    if (auto p = sumProblem(r, R::kMacroChecksum); !p.empty())
        return refused(what, p);
    // The copy includes the page's own checksum bytes, so stored pages have the same layout
    // whichever path brought them.
    MacroPage payload{};
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = r[R::kPayload + i];
    if (auto p = unitProblem(payload, page); !p.empty())
        return refused(what, p);
    s.macroPages[page] = payload;
    return accepted(what, true);
}

IntakeVerdict takeQuery(ConstBytes r, bool bluetooth)
{
    if (r.size() != R::kQuerySize)
        return refused("query", "size " + std::to_string(r.size()) + ", expected 8");
    // A Bluetooth query asks for everything at once, so the request has its flag set and its id
    // left at 0.
    if (bluetooth) {
        if (r[R::kQueryId] != R::kQueryAll || !allZero(r.subspan(2)))
            return refused("query", "over Bluetooth only A0 08 00 00 00 00 00 00 is understood");
        IntakeVerdict v = accepted("query for all settings", false);
        v.query = QueryRequest{0, true};
        return v;
    }
    const std::uint8_t id = r[R::kQueryId];
    if (auto p = queryProblem(id, r[R::kQueryLength], r[R::kQueryValue]); !p.empty())
        return refused("query", p);
    // The bytes between and after the id, length and value must be zero; stray data there refuses
    // the query.
    if (r[3] != 0 || !allZero(r.subspan(5)))
        return refused("query", "bytes 3 and 5 to 7 must be 0");
    IntakeVerdict v = accepted("query for report " + hex(id), false);
    v.query = QueryRequest{id, false};
    return v;
}

} // namespace

// Doubles as the list of reports that can be queried: an id with no length here, such as the
// button report's, is refused by queryProblem.
std::optional<std::size_t> readableReportLength(std::uint8_t id)
{
    switch (id) {
    case R::kDpi:
        return R::kDpiSize;
    case R::kLighting:
        return R::kLightingSize;
    case R::kPolling:
        return R::kPollingSize;
    default:
        return std::nullopt;
    }
}

// High byte first: 0x01, 0x2C gives 300. Both bytes must lie inside the report.
std::uint16_t storedSum(ConstBytes report, std::size_t at)
{
    return static_cast<std::uint16_t>((report[at] << 8) | report[at + 1]);
}

IntakeVerdict takeWholeReport(DeviceState& state, ConstBytes report, bool bluetooth)
{
    // Covers the id read below; the individual handlers then check the exact size before reading
    // further.
    if (report.size() < 3)
        return refused("report", "only " + std::to_string(report.size()) + " bytes");
    switch (report[R::kId]) {
    case R::kPrologue:
        return takePrologue(report);
    case R::kDpi:
        return takeDpi(state, report);
    case R::kLighting:
        return takeLighting(state, report);
    case R::kPolling:
        return takePolling(state, report);
    case R::kButtons:
        return takeButtons(state, report);
    case R::kMacroPage:
        if (!bluetooth)
            return refused("macro page", "on this path a macro page comes in three 64-byte chunks");
        return takeWholeMacroPage(state, report);
    case R::kQuery:
        return takeQuery(report, bluetooth);
    default:
        return refused("report", "unknown report id " + hex(report[R::kId]));
    }
}

// Chunks must arrive as 0, 1, 2 for one page. The member expected_ holds the next chunk number,
// with 0 meaning that no page is under way. A refusal sets it back to 0, so the sender has to
// begin again with chunk 0, and the device state changes only once the whole page has passed its
// checks.
IntakeVerdict MacroChunkAssembler::take(DeviceState& state, ConstBytes chunk)
{
    if (chunk.size() != R::kChunkSize || chunk[R::kId] != R::kMacroPage) {
        expected_ = 0;
        return refused("macro chunk", "size " + std::to_string(chunk.size()) +
                                          ", expected 64: on this path a macro page comes in three 64-byte chunks");
    }
    const std::uint8_t k = chunk[R::kChunkIndex];
    const std::uint8_t page = chunk[R::kPage];
    const std::string what = "macro page " + std::to_string(page) + " chunk " + std::to_string(k);
    if (k > 2) {
        expected_ = 0;
        return refused(what, "chunk number " + std::to_string(k) + " is not 0 to 2");
    }
    const std::uint8_t length = k < 2 ? R::kChunkFullLength : R::kChunkLastLength;
    if (chunk[R::kLength] != length) {
        expected_ = 0;
        return refused(what, "length byte " + hex(chunk[R::kLength]) + ", expected " + hex(length));
    }
    // Chunk 0 is accepted at any time and replaces an unfinished page. The old page number is
    // saved before page_ is overwritten, because the verdict mentions it.
    if (k == 0) {
        const bool abandoned = expected_ != 0;
        const std::uint8_t abandonedPage = page_;
        payload_.fill(0);
        page_ = page;
        expected_ = 1;
        for (std::size_t i = 0; i < R::kChunkPayload; ++i)
            payload_[i] = chunk[R::kChunkData + i];
        return accepted(abandoned ? what + " (page " + std::to_string(abandonedPage) + " left incomplete)" : what,
                        false);
    }
    // A repeated chunk 1 lands here too, since chunk 2 is expected by then. The reason is built
    // before expected_ is cleared because its text depends on it.
    if (k != expected_ || page != page_) {
        const std::string reason = expected_ == 0 ? "no page under way"
                                                  : "expected chunk " + std::to_string(expected_) + " of page " +
                                                        std::to_string(page_);
        expected_ = 0;
        return refused(what, reason);
    }
    // The last chunk's length byte counts its header as well, so the header size is taken off to
    // get the data bytes.
    const std::size_t count = k == 1 ? R::kChunkPayload : std::size_t{R::kChunkLastLength} - R::kChunkData;
    for (std::size_t i = 0; i < count; ++i)
        payload_[R::kChunkPayload * k + i] = chunk[R::kChunkData + i];
    if (k == 1) {
        expected_ = 2;
        return accepted(what, false);
    }
    // Cleared ahead of the checksum and unit checks, so the page is finished whether they pass or
    // fail.
    expected_ = 0;
    const std::uint16_t stored = storedSum(payload_, M::kChecksum);
    const std::uint16_t computed = byteSum(ConstBytes(payload_).first(M::kChecksum));
    if (stored != computed)
        return refused(what, "page checksum " + hex(stored, 4) + ", expected " + hex(computed, 4));
    if (auto p = unitProblem(payload_, page_); !p.empty())
        return refused(what, p);
    state.macroPages[page_] = payload_;
    return accepted(what, true);
}

IntakeVerdict takeReceiver4kReport(ConstBytes r)
{
    const std::string what = "4 kHz output report";
    if (r.size() != R::k4kSize)
        return refused(what, "size " + std::to_string(r.size()) + ", expected 64");
    if (r[R::kId] != R::k4kReportId)
        return refused(what, "report id " + hex(r[R::kId]) + ", expected 0x04");
    if (r[R::kLength] != R::k4kLength)
        return refused(what, "length byte " + hex(r[R::kLength]) + ", expected 0x0C");
    // This sum starts at byte 0 and so includes the report id and length, unlike the sums in whole
    // reports, which start at the payload.
    const std::uint16_t stored = storedSum(r, R::k4kChecksum);
    const std::uint16_t computed = byteSum(r.first(R::k4kChecksum));
    if (stored != computed)
        return refused(what, "checksum " + hex(stored, 4) + ", expected " + hex(computed, 4));
    // The receiver path takes queries alone; a settings command is refused even with a correct
    // checksum.
    if (r[R::k4kCommand] != R::kQuery)
        return refused(what, "command " + hex(r[R::k4kCommand]) + " is not taken by the receiver");
    const std::uint8_t id = r[R::k4kQueryId];
    if (auto p = queryProblem(id, r[R::k4kQueryLength], r[R::k4kQueryValue]); !p.empty())
        return refused(what, p);
    if (!allZero(r.subspan(6, 4)))
        return refused(what, "bytes 6 to 9 must be 0");
    IntakeVerdict v = accepted("4 kHz query for report " + hex(id), false);
    v.query = QueryRequest{id, false};
    return v;
}

} // namespace kestrova
