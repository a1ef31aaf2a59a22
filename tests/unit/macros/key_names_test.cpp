#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/unicode_text.h"
#include "macros/key_code_table.h"
#include "macros/key_names.h"

namespace kestrova {
namespace {

// A layout given as a table of keys: where each virtual key sits and what it types.
class TableLayout final : public KeyboardLayout {
public:
    struct Key {
        VirtualKey virtualKey;
        ScanCode scanCode;
        std::u16string typed;
    };
    explicit TableLayout(std::vector<Key> keys) : keys_(std::move(keys)) {}

    ScanCode virtualKeyToScanCode(VirtualKey vk) const override
    {
        for (const Key& k : keys_)
            if (k.virtualKey == vk)
                return k.scanCode;
        return 0;
    }
    VirtualKey scanCodeToVirtualKey(ScanCode scan) const override
    {
        for (const Key& k : keys_)
            if (k.scanCode == scan)
                return k.virtualKey;
        return 0;
    }
    std::u16string characters(VirtualKey vk, ScanCode scan) const override
    {
        for (const Key& k : keys_)
            if (k.virtualKey == vk && k.scanCode == scan)
                return k.typed;
        return {};
    }

private:
    std::vector<Key> keys_;
};

// The keys of a French AZERTY keyboard that differ from US ones, and a few that do not.
TableLayout azerty()
{
    return TableLayout({
        {'A', 0x10, u"a"}, {'Z', 0x11, u"z"}, {'E', 0x12, u"e"}, {'Q', 0x1E, u"q"}, {'W', 0x2C, u"w"},
        {'M', 0x27, u"m"}, {VK_OEM_COMMA, 0x32, u","}, {'1', 0x02, u"&"}, {'2', 0x03, u"\u00e9"},
        {'0', 0x0B, u"\u00e0"}, {VK_OEM_6, 0x1A, u"^"}, {VK_OEM_3, 0x28, u"\u00f9"}, {VK_OEM_8, 0x35, u"!"},
        {VK_OEM_7, 0x29, u"\u00b2"}, {VK_RETURN, 0x1C, u"\r"}, {VK_SPACE, 0x39, u" "}, {VK_CAPITAL, 0x3A, u""},
    });
}

// UK keyboard: OEM 8 is the key left of 1.
TableLayout ukSubset() { return TableLayout({{VK_OEM_8, 0x29, u"`"}, {VK_OEM_7, 0x28, u"'"}}); }

std::optional<std::uint8_t> code(std::uint8_t c) { return c; }

KeyName textKey(std::string key) { return {KeyName::Kind::TextKey, std::move(key), {}}; }
KeyName typed(std::u16string chars) { return {KeyName::Kind::Characters, {}, std::move(chars)}; }

struct VirtualKeyCase {
    VirtualKey virtualKey;
    std::optional<std::uint8_t> expected;
};

TEST(VirtualKeyToUsage, UsLayout)
{
    const UsKeyboardLayout us;
    const VirtualKeyCase cases[] = {
        {'A', code(0x04)},          {'Z', code(0x1D)},          {'1', code(0x1E)},
        {'0', code(0x27)},          {VK_F1 + 4, code(0x3E)},    {VK_LCONTROL, code(0xE0)},
        {VK_RWIN, code(0xE7)},      {VK_OEM_8, code(0x38)},     {VK_NUMPAD0, code(0x62)},
        {VK_SEPARATOR, code(0x58)}, {0xF1, code(CODE_MOUSE_LEFT)}, {VK_CONTROL, std::nullopt},
        {VK_SHIFT, std::nullopt},   {VK_OEM_102, std::nullopt}, {0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyToUsage(c.virtualKey, us), c.expected) << std::hex << c.virtualKey;
}

// On US keys every row's virtual key must come back as the row's own code: this catches a scan
// code in the table that points at another key's row.
TEST(VirtualKeyToUsage, UsLayoutGivesEveryRowItsOwnCode)
{
    const UsKeyboardLayout us;
    for (const KeyCodeRow& row : KeyCodeTable)
        EXPECT_EQ(VirtualKeyToUsage(row.virtualKey, us), code(static_cast<std::uint8_t>(row.keyCode)))
            << std::hex << row.virtualKey;
}

TEST(VirtualKeyToUsage, OtherLayoutsReportThePhysicalPosition)
{
    const TableLayout fr = azerty();
    const VirtualKeyCase french[] = {
        {'A', code(0x14)},          // at the US Q position
        {'Q', code(0x04)},          // at the US A position
        {'W', code(0x1D)},          // at the US Z position
        {'M', code(0x33)},          // at the US ; position
        {VK_OEM_COMMA, code(0x10)}, // at the US M position
        {'2', code(0x1F)},
        {VK_OEM_8, code(0x38)},     // at the US / position
        {VK_F1 + 4, code(0x3E)},    // function keys never ask the layout
        {VK_LCONTROL, code(0xE0)},
        {'B', code(0x05)},          // unknown to this layout: keeps its US code
        {VK_CONTROL, std::nullopt},
    };
    for (const auto& c : french)
        EXPECT_EQ(VirtualKeyToUsage(c.virtualKey, fr), c.expected) << std::hex << c.virtualKey;

    EXPECT_EQ(VirtualKeyToUsage(VK_OEM_8, ukSubset()), code(0x35));
}

struct NameCase {
    std::uint8_t keyCode;
    KeyName expected;
};

TEST(UsageToKeyName, UsLayout)
{
    const UsKeyboardLayout us;
    const NameCase cases[] = {
        {0x04, typed(u"A")},
        {0x1D, typed(u"Z")},
        {0x1E, typed(u"1")},
        {0x27, typed(u"0")},
        {0x2D, typed(u"-")},
        {0x31, typed(u"\\")},
        {0x35, typed(u"`")},
        {0x38, typed(u"/")}, // the slash row, never the OEM 8 row after it
        {0x28, textKey("key_Enter")},
        {0x29, textKey("key_Esc")},
        {0x2A, textKey("key_BackSpace")},
        {0x2B, textKey("key_Tab")},
        {0x2C, textKey("key_Space")},
        {0x39, textKey("key_Caplk")},
        {0x3A, textKey("key_F1")},
        {0x45, textKey("key_F12")},
        {0x46, textKey("key_Print Scr")},
        {0x4E, textKey("key_Page Down")},
        {0x52, textKey("key_Up")},
        {0x58, textKey("key_Num_Enter")},
        {0x59, textKey("key_Num_1")},
        {0x61, textKey("key_Num_9")},
        {0x62, textKey("key_Num_0")},
        {0x63, textKey("key_Num_.")},
        {0x64, textKey("key_\\")},
        {0x65, textKey("key_APP")},
        {0x66, textKey("")},
        {0x68, textKey("")},
        {130, textKey("Sleep")},
        {136, textKey("Kana/Roma")},
        {221, textKey("`")},
        {0xE0, textKey("key_LCtrl")},
        {0xE7, textKey("key_RWin")},
        {CODE_MOUSE_LEFT, textKey("L_Button")},
        {CODE_MOUSE_MIDDLE, textKey("M_Button")},
        {CODE_MOUSE_BACK, textKey("Backward_Button")},
        {CODE_MOUSE_FORWARD, textKey("Forward_Button")},
        // No name at all.
        {0x00, {}},
        {0x03, {}},
        {0x32, {}},
        {0x69, {}},
        {0xE8, {}},
        {0xEF, {}},
        {0xF0, {}},
        {CODE_MOUSE_MOVE, {}},
        {0xFF, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageToKeyName(c.keyCode, us), c.expected) << "key code " << int(c.keyCode);
}

TEST(UsageToKeyName, UsLettersAreTheirCapitals)
{
    const UsKeyboardLayout us;
    for (std::uint8_t i = 0; i < 26; ++i)
        EXPECT_EQ(UsageToKeyName(static_cast<std::uint8_t>(0x04 + i), us),
                  typed(std::u16string(1, static_cast<char16_t>(u'A' + i))));
}

TEST(UsageToKeyName, OtherLayoutsNameTheKeyByWhatItTypes)
{
    const TableLayout fr = azerty();
    const NameCase cases[] = {
        {0x14, typed(u"A")},      // the US Q position types a
        {0x04, typed(u"Q")},
        {0x33, typed(u"M")},
        {0x10, typed(u",")},
        {0x1E, typed(u"&")},
        {0x1F, typed(u"\u00c9")}, // é shown as a capital
        {0x27, typed(u"\u00c0")},
        {0x2F, typed(u"^")},      // a dead key shows its own character
        {0x34, typed(u"\u00d9")},
        {0x35, typed(u"\u00b2")},
        {0x38, typed(u"!")},
        {0x28, textKey("key_Enter")},
        {0x2C, textKey("key_Space")},
        {0x39, textKey("key_Caplk")},
        {0x05, {}},               // a position this layout has no key for
        {0x3E, textKey("key_F5")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageToKeyName(c.keyCode, fr), c.expected) << "key code " << int(c.keyCode);
}

TEST(VirtualKeyToKeyName, NamedKeysBeforeTheLayout)
{
    const TableLayout fr = azerty();
    const std::pair<VirtualKey, KeyName> cases[] = {
        {VK_SHIFT, textKey("key_LShift")},      {VK_RMENU, textKey("key_RAlt")},
        {VK_CONTROL, textKey("key_LCtrl")},     {VK_OEM_ATTN, textKey("key_Caplk")},
        {VK_PRINT, textKey("key_Print Scr")},   {VK_NUMPAD0 + 5, textKey("key_Num_5")},
        {VK_DIVIDE, textKey("key_Num_/")},      {VK_F1 + 10, textKey("key_F11")},
        {VK_SCROLL, textKey("key_Scroll Lock")}, {VK_RETURN, textKey("key_Enter")},
        {'2', typed(u"\u00c9")},                {VK_OEM_102, {}},
        {0, {}},
    };
    for (const auto& [vk, expected] : cases)
        EXPECT_EQ(VirtualKeyToKeyName(vk, fr), expected) << std::hex << vk;
}

// Answers "<key>" and notes every key it was asked for.
class EchoTexts final : public TextLookup {
public:
    std::u16string text(std::string_view key) override
    {
        asked.emplace_back(key);
        return u"<" + std::u16string(key.begin(), key.end()) + u">";
    }
    std::vector<std::string> asked;
};

TEST(UsageToKeyName, TranslatesTextKeysOnly)
{
    const UsKeyboardLayout us;
    EchoTexts texts;
    EXPECT_EQ(UsageToKeyName(0x28, us, texts), u"<key_Enter>");
    EXPECT_EQ(UsageToKeyName(0x67, us, texts), u"<>");
    EXPECT_EQ(UsageToKeyName(0x04, us, texts), u"A");
    EXPECT_EQ(UsageToKeyName(0x32, us, texts), u"");
    EXPECT_EQ(UsageToKeyName(CODE_MOUSE_MOVE, us, texts), u"");
    EXPECT_EQ(texts.asked, (std::vector<std::string>{"key_Enter", ""}));
}

TEST(UpperCase, LettersOfTheProgramsLanguages)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"az09_-", u"AZ09_-"},
        {u"\u00e9\u00e0\u00f9\u00e7\u00fe", u"\u00c9\u00c0\u00d9\u00c7\u00de"},
        {u"\u00df\u00f7\u00b5", u"\u00df\u00f7\u00b5"}, // no single-unit capital
        {u"\u00ff", u"\u0178"},
        {u"\u011f\u015f\u0131i\u00f6\u00fc", u"\u011e\u015eII\u00d6\u00dc"}, // Turkish
        {u"\u0111\u01a1\u01b0\u1ec7\u1ea1", u"\u0110\u01a0\u01af\u1ec6\u1ea0"}, // Vietnamese
        {u"\u013e\u017e", u"\u013d\u017d"},
        {u"\u03b1\u03c2\u03ac\u03ce", u"\u0391\u03a3\u0386\u038f"},
        {u"\u044f\u0451", u"\u042f\u0401"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(upperCase(in), out);
}

TEST(TruncateText, NeverSplitsASurrogatePair)
{
    EXPECT_EQ(truncateText(u"abcdef", 4), u"abcd");
    EXPECT_EQ(truncateText(u"abc", 4), u"abc");
    EXPECT_EQ(truncateText(u"ab\U0001F600c", 3), u"ab");
    EXPECT_EQ(truncateText(u"ab\U0001F600c", 4), u"ab\U0001F600");
}

} // namespace
} // namespace kestrova
