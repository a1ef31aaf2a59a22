// The keyboard layout read through xkbcommon, on keymaps compiled from layout names out of the
// system's layout data (no X server): keys are named by what the layout types on them, and a
// key found by its virtual key comes back to the same physical key.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "macros/key_code_table.h"
#include "macros/key_names.h"
#include "platform/xkb/xkb_keyboard_layout.h"
#include "support/child_process.h"

namespace kestrova::test {
namespace {

std::unique_ptr<XkbKeyboardLayout> layoutNamed(const char* name)
{
    return XkbKeyboardLayout::fromNames({"evdev", "pc105", name, "", ""});
}

class NoTexts : public TextLookup {
public:
    std::u16string text(std::string_view key) override { return u"<" + std::u16string(key.begin(), key.end()) + u">"; }
};

struct LayoutCase {
    const char* layout;
    VirtualKey atScanCode16;   // the Q position of a US keyboard
    const char16_t* nameOfQ;   // key code 0x14, the key at that position
    const char16_t* nameOfY;   // key code 0x1C, at scan code 0x15
    const char16_t* nameOfSemicolonKey; // key code 0x33, at scan code 0x27
    std::uint8_t usageOfVirtualKeyA;
};

class XkbLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(XkbLayoutTest, NamesKeysByWhatTheLayoutTypesOnThem)
{
    const auto layout = layoutNamed(GetParam().layout);
    ASSERT_NE(layout, nullptr) << "no keymap for " << GetParam().layout;
    NoTexts texts;
    EXPECT_EQ(layout->scanCodeToVirtualKey(0x10), GetParam().atScanCode16);
    EXPECT_EQ(UsageToKeyName(0x14, *layout, texts), GetParam().nameOfQ);
    EXPECT_EQ(UsageToKeyName(0x1C, *layout, texts), GetParam().nameOfY);
    EXPECT_EQ(UsageToKeyName(0x33, *layout, texts), GetParam().nameOfSemicolonKey);
    EXPECT_EQ(VirtualKeyToUsage('A', *layout), GetParam().usageOfVirtualKeyA);
    // Keys the layout does not decide keep their language texts.
    EXPECT_EQ(UsageToKeyName(0x3E, *layout, texts), u"<key_F5>");
    EXPECT_EQ(UsageToKeyName(0xE0, *layout, texts), u"<key_LCtrl>");
}

TEST_P(XkbLayoutTest, EveryKeyComesBackToItsPlaceThroughTheThreeConversions)
{
    const auto layout = layoutNamed(GetParam().layout);
    ASSERT_NE(layout, nullptr);
    for (const KeyCodeRow& row : KeyCodeTable) {
        if (row.scanCode == 0 || row.virtualKey == VK_OEM_8) // OEM 8 shares the slash key's place
            continue;
        SCOPED_TRACE(testing::Message() << "scan code 0x" << std::hex << row.scanCode);
        const VirtualKey key = layout->scanCodeToVirtualKey(row.scanCode);
        ASSERT_NE(key, 0u);
        EXPECT_EQ(layout->virtualKeyToScanCode(key), row.scanCode);
        EXPECT_EQ(VirtualKeyToUsage(key, *layout), row.keyCode) << "stored as the key at that place";
        // Letters to slash type something; Caps Lock and the function keys nothing.
        EXPECT_EQ(layout->characters(key, row.scanCode).empty(), row.keyCode > 0x38);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, XkbLayoutTest,
                         ::testing::Values(LayoutCase{"us", 'Q', u"Q", u"Y", u";", 0x04},
                                           LayoutCase{"fr", 'A', u"A", u"Y", u"M", 0x14},
                                           LayoutCase{"de", 'Q', u"Q", u"Z", u"Ö", 0x04}),
                         [](const auto& param) { return std::string(param.param.layout); });

TEST(XkbLayout, DeadKeysAreNamedByTheirAccentAndUnknownLayoutsGiveNone)
{
    const auto german = layoutNamed("de");
    ASSERT_NE(german, nullptr);
    // The key left of 1 is a dead circumflex on a German keyboard.
    EXPECT_EQ(german->characters(german->scanCodeToVirtualKey(0x29), 0x29), u"^");
    EXPECT_EQ(layoutNamed("no-such-layout"), nullptr);
}

// The X server's layout, read through xkbcommon-x11 (Xvfb starts with the US layout).
TEST(XkbLayoutOnX, TheLayoutOfTheXServerIsReadAndNoneWithoutOne)
{
    XServer x;
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    const char* before = std::getenv("DISPLAY");
    const std::string kept = before ? before : "";
    ::unsetenv("DISPLAY");
    EXPECT_EQ(XkbKeyboardLayout::fromX11(), nullptr);

    ::setenv("DISPLAY", x.display().c_str(), 1);
    const auto fromServer = XkbKeyboardLayout::fromX11();
    ASSERT_NE(fromServer, nullptr);
    NoTexts texts;
    EXPECT_EQ(fromServer->scanCodeToVirtualKey(0x10), VirtualKey{'Q'});
    EXPECT_EQ(UsageToKeyName(0x14, *fromServer, texts), u"Q");
    EXPECT_EQ(VirtualKeyToUsage(VK_OEM_1, *fromServer), 0x33);

    if (before)
        ::setenv("DISPLAY", kept.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

} // namespace
} // namespace kestrova::test
