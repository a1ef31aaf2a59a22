/*
 * Decodes stored macro pages into a list of events. The reader looks up a page, walks its two-byte
 * units and moves on when the last unit names another page; a page without such a unit ends the
 * macro. Any error leaves the result without a macro, even if earlier pages decoded well.
 * Checksums are not compared here, since the report intake does that before storing a page.
 */
#include "sim/macro_memory.h"

#include <set>

namespace kestrova {

namespace {

// High byte first, two's complement: 0xFF, 0xFE gives -2.
std::int16_t signedWord(std::uint8_t high, std::uint8_t low)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low));
}

} // namespace

MacroReadResult readMacro(const std::map<std::uint8_t, MacroPage>& pages, std::uint8_t startPage)
{
    namespace L = macro_page_layout;
    MacroReadResult result;
    DeviceMacro macro;
    std::set<std::uint8_t> visited;
    std::uint8_t pageNumber = startPage;
    bool first = true;

    for (;;) {
        const auto found = pages.find(pageNumber);
        if (found == pages.end()) {
            result.error = "page " + std::to_string(pageNumber) + " is empty";
            return result;
        }
        // Refusing a second visit is what ends the loop when continuations form a cycle.
        if (!visited.insert(pageNumber).second) {
            result.error = "pages loop back to page " + std::to_string(pageNumber);
            return result;
        }
        const MacroPage& page = found->second;
        macro.pages.push_back(pageNumber);
        // Mode, extra bytes and repeat come from the start page; later pages add units only.
        if (first) {
            macro.mode = page[L::kMode];
            for (std::size_t i = 0; i < macro.extra.size(); ++i)
                macro.extra[i] = page[L::kExtra + i];
            macro.repeat = page[L::kRepeat];
            first = false;
        }
        const std::size_t units = page[L::kUnitCount];
        // Keeps the walk below out of the checksum: at most 50 units fit.
        if (units * 2 > L::kMaxEventBytes) {
            result.error = "page " + std::to_string(pageNumber) + " claims " + std::to_string(units) + " units";
            return result;
        }
        const std::size_t end = L::kEvents + units * 2;
        std::optional<std::uint8_t> next;
        for (std::size_t at = L::kEvents; at < end; at += 2) {
            const std::uint8_t lead = page[at];
            const std::uint8_t second = page[at + 1];
            if (second == kUnitContinue) {
                if (at + 2 != end) {
                    result.error = "continuation before the end of page " + std::to_string(pageNumber);
                    return result;
                }
                next = lead;
            } else if (second == kUnitMove) {
                // A movement takes three units: delay and marker, then X and Y as words.
                if (at + 6 > end) {
                    result.error = "cut-off movement on page " + std::to_string(pageNumber);
                    return result;
                }
                MacroEvent e;
                e.kind = ACTION_MOVE;
                e.code = kUnitMove;
                e.delay = lead;
                e.moveX = signedWord(page[at + 2], page[at + 3]);
                e.moveY = signedWord(page[at + 4], page[at + 5]);
                macro.events.push_back(e);
                // With the loop's own step of 2 this skips all 6 bytes.
                at += 4;
            } else if (second == kUnitDelayExtension && !macro.events.empty()) {
                macro.events.back().delay = static_cast<std::uint16_t>(lead * 100 + macro.events.back().delay);
            } else {
                MacroEvent e;
                e.kind = (lead & kReleaseFlag) ? ACTION_RELEASE : ACTION_PRESS;
                e.code = second;
                e.delay = static_cast<std::uint8_t>(lead & ~kReleaseFlag);
                macro.events.push_back(e);
            }
        }
        if (!next) {
            result.macro = std::move(macro);
            return result;
        }
        pageNumber = *next;
    }
}

} // namespace kestrova
