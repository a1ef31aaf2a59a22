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
    writeU8(b, 0, a.reserved0);
    writeU8(b, kCode, a.code);
    writeU8(b, kKind, a.kind);
    writeU8(b, kReserved3, a.reserved3);
    writeU16(b, kDelay, a.delay);
    writeU16(b, kReserved6, a.reserved6);
    writeI32(b, kMoveX, a.moveX);
    writeI32(b, kMoveY, a.moveY);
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
    using namespace macro_record_layout;
    MacroRecord r;
    readWide(b, kName, r.name);
    r.importedRepeat = readU32(b, kImportedRepeat);
    r.actionCount = readU32(b, kActionCount);
    readMacroActions(b.subspan(kActions), r.actions);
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
    using namespace macro_record_layout;
    std::array<std::uint8_t, kSize> image{};
    writeWide(image, kName, r.name);
    writeU32(image, kImportedRepeat, r.importedRepeat);
    writeU32(image, kActionCount, r.actionCount);
    writeMacroActions(Bytes(image).subspan(kActions), r.actions);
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
