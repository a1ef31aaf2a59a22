#include "protocol/macro_record.h"

#include "common/unicode_text.h"

namespace kestrova {

MacroAction readMacroAction(ConstBytes b)
{
    using namespace macro_action_layout;
    MacroAction a;
    a.reserved0 = readU8(b, 0);
    a.code = readU8(b, kCode);
    a.kind = readU8(b, kKind);
    a.reserved3 = readU8(b, kReserved3);
    a.delay = readU16(b, kDelay);
    a.reserved6 = readU16(b, kReserved6);
    a.moveX = readI32(b, kMoveX);
    a.moveY = readI32(b, kMoveY);
    return a;
}

void writeMacroAction(Bytes b, const MacroAction& a)
{
    using namespace macro_action_layout;
    // Two little-endian words, stored at once: a store of many profiles holds about a million
    // actions, and writing each byte on its own was most of a save's own time.
    const std::uint64_t head = std::uint64_t{a.reserved0} | std::uint64_t{a.code} << (8 * kCode) |
                               std::uint64_t{a.kind} << (8 * kKind) | std::uint64_t{a.reserved3} << (8 * kReserved3) |
                               std::uint64_t{a.delay} << (8 * kDelay) | std::uint64_t{a.reserved6} << (8 * kReserved6);
    const std::uint64_t moves = std::uint64_t{static_cast<std::uint32_t>(a.moveX)} |
                                std::uint64_t{static_cast<std::uint32_t>(a.moveY)} << (8 * (kMoveY - kMoveX));
    static_assert(kMoveX == 8 && kSize == 16);
    writeU64(b, 0, head);
    writeU64(b, kMoveX, moves);
}

void readMacroActions(ConstBytes b, MacroActions& actions)
{
    for (std::size_t i = 0; i < actions.size(); ++i)
        actions[i] = readMacroAction(b.subspan(i * macro_action_layout::kSize, macro_action_layout::kSize));
}

void writeMacroActions(Bytes b, const MacroActions& actions)
{
    for (std::size_t i = 0; i < actions.size(); ++i)
        writeMacroAction(b.subspan(i * macro_action_layout::kSize, macro_action_layout::kSize), actions[i]);
}

MacroRecord readMacroRecord(ConstBytes b)
{
    MacroRecord r;
    readStored(b.first(macro_record_layout::kSize), r);
    return r;
}

MacroRecord readStoredMacroRecord(ConstBytes b)
{
    MacroRecord r = readMacroRecord(b);
    if (r.actionCount > kMaxMacroActions)
        r.actionCount = kMaxMacroActions;
    // Only an unterminated name is touched; units after a terminator are kept as they are.
    if (const std::u16string name = macroName(r); name.size() > kMaxMacroNameLength)
        setMacroName(r, name);
    return r;
}

std::u16string macroName(const MacroRecord& record) { return wideText(record.name); }

void setMacroName(MacroRecord& record, std::u16string_view name)
{
    setWideText(record.name, truncateText(name, kMaxMacroNameLength));
}

std::array<std::uint8_t, macro_record_layout::kSize> writeMacroRecord(const MacroRecord& r)
{
    std::array<std::uint8_t, macro_record_layout::kSize> image{};
    writeStored(Bytes(image), r);
    return image;
}

int macroSize(const MacroActions& actions, std::size_t count)
{
    int size = 0;
    for (std::size_t i = 0; i < count && i < actions.size(); ++i) {
        size += actions[i].kind == ACTION_MOVE ? 3 : 1;
        if (actions[i].delay >= 128)
            size += 1;
    }
    return size;
}

} // namespace kestrova
