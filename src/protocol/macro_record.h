#pragma once
// One macro and its steps. The byte images are shared by macro.data, .macro files and the macro
// copy inside a button binding, so every byte (reserved ones included) is kept.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "protocol/byte_io.h"
#include "protocol/record_fields.h"

namespace kestrova {

enum ActionKind : std::uint8_t { ACTION_MOVE = 0, ACTION_PRESS = 1, ACTION_RELEASE = 2 };

inline constexpr std::uint8_t CODE_MOUSE_MOVE = 246;
inline constexpr std::size_t kMaxMacroActions = 190;
inline constexpr std::size_t kMaxMacroNameLength = 23;
// A macro whose size reaches this many units no longer fits the mouse.
inline constexpr int kMacroSizeLimit = 192;

struct MacroAction {
    std::uint8_t reserved0 = 0;
    std::uint8_t code = 0;
    std::uint8_t kind = ACTION_MOVE;
    std::uint8_t reserved3 = 0;
    std::uint16_t delay = 0;
    std::uint16_t reserved6 = 0;
    std::int32_t moveX = 0;
    std::int32_t moveY = 0;

    friend bool operator==(const MacroAction&, const MacroAction&) = default;
};

namespace macro_action_layout {
inline constexpr std::size_t kCode = 1;
inline constexpr std::size_t kKind = 2;
inline constexpr std::size_t kReserved3 = 3;
inline constexpr std::size_t kDelay = 4;
inline constexpr std::size_t kReserved6 = 6;
inline constexpr std::size_t kMoveX = 8;
inline constexpr std::size_t kMoveY = 12;
inline constexpr std::size_t kSize = 16;
} // namespace macro_action_layout

using MacroActions = std::array<MacroAction, kMaxMacroActions>;

struct MacroRecord {
    WideField<24> name{};
    std::uint32_t importedRepeat = 0;
    std::uint32_t actionCount = 0;
    MacroActions actions{};

    friend bool operator==(const MacroRecord&, const MacroRecord&) = default;
};

MacroAction readMacroAction(ConstBytes image);
void writeMacroAction(Bytes image, const MacroAction& action);

void readMacroActions(ConstBytes image, MacroActions& actions);
void writeMacroActions(Bytes image, const MacroActions& actions);

// The actions are stored by their own writer, which a save of many profiles needs fast.
template <>
struct FieldCodec<MacroActions> {
    static constexpr std::size_t kSize = kMaxMacroActions * macro_action_layout::kSize;
    static void read(ConstBytes b, MacroActions& actions) { readMacroActions(b, actions); }
    static void write(Bytes b, const MacroActions& actions) { writeMacroActions(b, actions); }
};

// The stored order of a macro's fields; each takes its own size.
template <>
struct RecordFields<MacroRecord> {
    using M = MacroRecord;
    static constexpr std::tuple list{&M::name, &M::importedRepeat, &M::actionCount, &M::actions};
};

namespace macro_record_layout {
inline constexpr std::size_t kSize = storedSize<MacroRecord>();
// The image as the macro files have always held it.
static_assert(kSize == 3096 && offsetOf<&MacroRecord::importedRepeat> == 48);
static_assert(offsetOf<&MacroRecord::actionCount> == 52 && offsetOf<&MacroRecord::actions> == 56);
} // namespace macro_record_layout

// Reads a 3,096-byte image as it stands (actionCount not clamped).
MacroRecord readMacroRecord(ConstBytes image);

// Reads a 3,096-byte image that came from a file, so that the rest of the program can trust it:
// an actionCount above 190 is clamped to 190, and a name that fills all 24 units is cut to 23.
MacroRecord readStoredMacroRecord(ConstBytes image);

// The macro's name, and setting it: cut to 23 units (never inside a surrogate pair) and
// zero-terminated, with the rest of the field cleared.
std::u16string macroName(const MacroRecord& record);
void setMacroName(MacroRecord& record, std::u16string_view name);
std::array<std::uint8_t, macro_record_layout::kSize> writeMacroRecord(const MacroRecord& record);

// The space a macro needs on the mouse, in two-byte units of the macro report.
int macroSize(const MacroActions& actions, std::size_t count);

} // namespace kestrova
