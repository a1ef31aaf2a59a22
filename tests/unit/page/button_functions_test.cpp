#include "protocol/button_functions.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kestrova {
namespace {

ButtonBinding bindingWith(std::uint8_t code, std::uint8_t modifiers = 0, std::uint8_t key = 0)
{
    ButtonBinding b;
    b.functionCode = code;
    b.shortcutModifiers = modifiers;
    b.shortcutKey = key;
    return b;
}

struct EncodeCase {
    const char* what;
    ButtonBinding binding;
    std::uint8_t macroStartPage;
    DeviceBytes expected;
};

TEST(EncodeButtonFunction, SendsTheBytesOfEachFunctionFamily)
{
    // Shortcut and macro fields left in a binding must not leak into the bytes of other codes.
    ButtonBinding leftClickOverShortcut = bindingWith(1, 0x03, 4);
    ButtonBinding macroWithModifiers = bindingWith(17, 0x05, 30);
    const std::vector<EncodeCase> cases = {
        {"button off", bindingWith(0), 1, {1, 0, 0}},
        {"left click", bindingWith(1), 1, {2, 0, 0}},
        {"right click", bindingWith(2), 1, {3, 0, 0}},
        {"wheel click", bindingWith(3), 1, {4, 0, 0}},
        {"forward", bindingWith(4), 1, {6, 0, 0}},
        {"backward", bindingWith(5), 1, {5, 0, 0}},
        {"dpi cycle", bindingWith(6), 1, {13, 0, 0}},
        {"dpi up", bindingWith(7), 1, {14, 0, 0}},
        {"dpi down", bindingWith(8), 1, {15, 0, 0}},
        {"double click", bindingWith(9), 1, {7, 0, 0}},
        {"fire", bindingWith(10), 1, {8, 0, 0}},
        {"scroll up", bindingWith(11), 1, {9, 0, 0}},
        {"scroll down", bindingWith(12), 1, {10, 0, 0}},
        {"tilt left", bindingWith(13), 1, {11, 0, 0}},
        {"tilt right", bindingWith(14), 1, {12, 0, 0}},
        {"code 19", bindingWith(19), 1, {19, 0, 0}},
        {"code 21", bindingWith(21), 1, {43, 0, 0}},
        {"easy aim", bindingWith(22), 1, {16, 0, 3}},
        {"led loop", bindingWith(23), 1, {41, 0, 3}},
        {"cut", bindingWith(32), 1, {17, 1, 27}},
        {"redo", bindingWith(38), 1, {17, 1, 28}},
        {"undo, no menu item", bindingWith(39), 1, {17, 1, 29}},
        {"close window", bindingWith(42), 1, {17, 4, 61}},
        {"swap windows", bindingWith(43), 1, {17, 4, 43}},
        {"lock pc", bindingWith(46), 1, {17, 8, 15}},
        {"ctrl+n, no label", bindingWith(47), 1, {17, 1, 17}},
        {"ctrl+minus", bindingWith(49), 1, {17, 1, 45}},
        {"screen capture", bindingWith(50), 1, {17, 10, 22}},
        {"task view has no bytes", bindingWith(51), 1, {0, 0, 0}},
        {"code 52", bindingWith(52), 1, {60, 0, 0}},
        {"profile cycle", bindingWith(54), 1, {52, 0, 0}},
        {"profile down", bindingWith(56), 1, {54, 0, 0}},
        {"media player", bindingWith(64), 1, {21, 0, 0}},
        {"previous track", bindingWith(67), 1, {22, 0, 0}},
        {"mute", bindingWith(71), 1, {26, 0, 0}},
        {"browser home", bindingWith(80), 1, {37, 0, 0}},
        {"browser favorites", bindingWith(81), 1, {17, 3, 18}},
        {"my computer", bindingWith(89), 1, {35, 0, 0}},
        {"code 115", bindingWith(115), 1, {20, 0, 0}},
        {"shortcut all modifiers F4", bindingWith(16, 0x0F, 61), 1, {17, 15, 61}},
        {"shortcut ctrl+shift A", bindingWith(16, 0x03, 4), 1, {17, 3, 4}},
        {"shortcut upper modifier bits sent as stored", bindingWith(16, 0xF4, 40), 1, {17, 0xF4, 40}},
        {"macro of slot 3", bindingWith(17), 9, {18, 0, 9}},
        {"macro beyond slot 7", bindingWith(17), 0, {18, 0, 0}},
        {"macro ignores shortcut fields", macroWithModifiers, 25, {18, 0, 25}},
        {"left click ignores shortcut fields", leftClickOverShortcut, 5, {2, 0, 0}},
        {"unknown code 15", bindingWith(15), 1, {0, 0, 0}},
        {"unknown code 255", bindingWith(255), 1, {0, 0, 0}},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(encodeButtonFunction(c.binding, c.macroStartPage), c.expected) << c.what;
}

// The codes without a function: 15, 18, 20, 24-31, 53, 57-63, 72-79, 90-114, 116-255.
bool hasNoFunction(unsigned code)
{
    return code == 15 || code == 18 || code == 20 || (code >= 24 && code <= 31) || code == 53 ||
           (code >= 57 && code <= 63) || (code >= 72 && code <= 79) || (code >= 90 && code <= 114) || code >= 116;
}

class FakeTexts : public TextLookup {
public:
    explicit FakeTexts(std::map<std::string, std::u16string> texts) : texts_(std::move(texts)) {}
    std::u16string text(std::string_view key) override
    {
        asked.emplace_back(key);
        const auto it = texts_.find(std::string(key));
        return it == texts_.end() ? std::u16string() : it->second;
    }
    std::vector<std::string> asked;

private:
    std::map<std::string, std::u16string> texts_;
};

FakeTexts germanTexts()
{
    return FakeTexts({{"keyboard_ctrl_text", u"Strg"},
                      {"keyboard_shift_text", u"Umschalt"},
                      {"keyboard_alt_text", u"Alt"},
                      {"keyboard_win_text", u"Win"},
                      {"assign_macro_text", u"Makro: "},
                      {"easy_aim_text", u"Zielhilfe"},
                      {"task_view_text", u"Aufgabenansicht"},
                      {"left_click_text", u"Linksklick"}});
}

std::u16string keyNameOf(std::uint8_t key)
{
    switch (key) {
    case 4: return u"A";
    case 61: return u"F4";
    case 40: return u"Eingabe";
    default: return u"?";
    }
}

TEST(ButtonFunctionTable, CodesWithoutAFunctionShowNothingAndSendZeros)
{
    FakeTexts texts = germanTexts();
    for (unsigned code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(findButtonFunction(c) == nullptr, hasNoFunction(code)) << "code " << code;
        if (!hasNoFunction(code))
            continue;
        const ButtonBinding b = bindingWith(c, 0x0F, 61);
        EXPECT_EQ(encodeButtonFunction(b, 9), (DeviceBytes{0, 0, 0})) << "code " << code;
        const ButtonLabel label = buttonLabel(b, texts, keyNameOf);
        EXPECT_TRUE(label.resourceText) << "code " << code;
        EXPECT_EQ(shownText(label, texts), u"") << "code " << code;
    }
}

TEST(ButtonFunctionTable, EveryMenuItemLeadsBackToItsOwnCode)
{
    std::size_t items = 0;
    for (const ButtonFunction& f : buttonFunctionTable()) {
        if (f.menuItem.empty())
            continue;
        ++items;
        EXPECT_EQ(findMenuItemCode(f.menuItem), f.code) << f.menuItem;
    }
    EXPECT_GT(items, 0u);
}

TEST(MenuItemFunctionCode, MatchesWithoutCaseAndFallsBackToLeftClick)
{
    EXPECT_EQ(menuItemFunctionCode("ms_5_copy"), 33);
    EXPECT_EQ(menuItemFunctionCode("MS_5_Copy"), 33);
    EXPECT_EQ(menuItemFunctionCode("ms_5_shortcut"), kFunctionShortcut);
    EXPECT_EQ(menuItemFunctionCode("ms_5_select_macro"), kFunctionMacro);
    EXPECT_EQ(menuItemFunctionCode("ms_5_button_off"), kFunctionButtonOff);
    EXPECT_EQ(menuItemFunctionCode("ms_5_titl_right"), 14);
    // An unknown item, or one naming a code that has no menu item, assigns left click.
    EXPECT_EQ(findMenuItemCode("ms_5_no_such_item"), std::nullopt);
    EXPECT_EQ(menuItemFunctionCode("ms_5_no_such_item"), kFunctionLeftClick);
    EXPECT_EQ(findMenuItemCode("ms_5_undo"), std::nullopt);
    EXPECT_EQ(findMenuItemCode(""), std::nullopt);
    EXPECT_EQ(menuItemFunctionCode("ms_5_cop"), kFunctionLeftClick);
}

TEST(DefaultButtonBinding, GivesEachSlotItsDefaultFunction)
{
    const std::array<std::uint8_t, kButtonCount> expected{1, 2, 3, 5, 4, 0, 0, 0, 6, 22, 0, 0, 0, 0, 0, 0, 11, 12};
    for (std::size_t slot = 1; slot <= kButtonCount; ++slot) {
        const ButtonBinding b = defaultButtonBinding(slot);
        EXPECT_EQ(b.functionCode, expected[slot - 1]) << "slot " << slot;
        EXPECT_EQ(defaultFunctionCode(slot), expected[slot - 1]) << "slot " << slot;
        EXPECT_EQ(b.buttonIndex, slot - 1);
        EXPECT_EQ(b.reserved8, 562);
        EXPECT_EQ(b.macroListIndex, -1);
        EXPECT_EQ(b.reserved1076, -1);
    }
    for (std::size_t slot : {std::size_t{0}, std::size_t{19}, std::size_t{24}, std::size_t{1000}}) {
        EXPECT_EQ(defaultButtonBinding(slot), ButtonBinding{}) << "slot " << slot;
        EXPECT_EQ(defaultFunctionCode(slot), kFunctionButtonOff) << "slot " << slot;
    }
}

struct LabelCase {
    const char* what;
    ButtonBinding binding;
    bool resourceText;
    std::string textKey;
    std::u16string shown;
};

ButtonBinding macroBinding(std::u16string_view name)
{
    ButtonBinding b = bindingWith(kFunctionMacro);
    setWideText(b.macroName, name);
    return b;
}

TEST(ButtonLabel, ShowsTheKeyOrComposesShortcutAndMacroTexts)
{
    const std::vector<LabelCase> cases = {
        {"default slot 10", defaultButtonBinding(10), true, "easy_aim_text", u"Zielhilfe"},
        {"left click", bindingWith(1), true, "left_click_text", u"Linksklick"},
        {"task view", bindingWith(51), true, "task_view_text", u"Aufgabenansicht"},
        {"ctrl+n has no label", bindingWith(47), true, "", u""},
        {"ctrl+shift A", bindingWith(16, 0x03, 4), false, "", u"Strg+Umschalt+A"},
        {"all modifiers F4", bindingWith(16, 0x0F, 61), false, "", u"Strg+Umschalt+Alt+Win+F4"},
        {"alt+win", bindingWith(16, 0x0C, 40), false, "", u"Alt+Win+Eingabe"},
        {"bits above win not named", bindingWith(16, 0xF4, 61), false, "", u"Alt+F4"},
        {"key alone", bindingWith(16, 0x00, 61), false, "", u"F4"},
        {"macro of 23 characters", macroBinding(u"abcdefghijklmnopqrstuvw"), false, "",
         u"Makro: abcdefghijklmnopqrstuvw"},
        {"macro without name", macroBinding(u""), false, "", u"Makro: "},
    };
    for (const LabelCase& c : cases) {
        FakeTexts texts = germanTexts();
        const ButtonLabel label = buttonLabel(c.binding, texts, keyNameOf);
        EXPECT_EQ(label.resourceText, c.resourceText) << c.what;
        EXPECT_EQ(label.textKey, c.textKey) << c.what;
        EXPECT_EQ(shownText(label, texts), c.shown) << c.what;
    }
}

TEST(ButtonLabel, ComposedTextsAreTakenInTheCurrentLanguageAtCallTime)
{
    FakeTexts texts = germanTexts();
    std::vector<std::uint8_t> keysAsked;
    const KeyNameLookup keyName = [&](std::uint8_t key) {
        keysAsked.push_back(key);
        return std::u16string(u"Q");
    };
    const ButtonLabel label = buttonLabel(bindingWith(16, 0x09, 20), texts, keyName);
    EXPECT_EQ(label.text, u"Strg+Win+Q");
    EXPECT_EQ(keysAsked, std::vector<std::uint8_t>{20});
    EXPECT_EQ(texts.asked, (std::vector<std::string>{"keyboard_ctrl_text", "keyboard_win_text"}));
    // A resource-text label is translated by whoever shows it, not when it is made.
    texts.asked.clear();
    EXPECT_EQ(buttonLabel(bindingWith(22), texts, keyName).textKey, "easy_aim_text");
    EXPECT_TRUE(texts.asked.empty());
}

TEST(ComposedLabels, KeepTheirFixedPartsWhenTheLanguageLacksATextOrKeyNames)
{
    FakeTexts texts = germanTexts();
    EXPECT_EQ(macroLabel(u"Combo", texts), u"Makro: Combo");
    FakeTexts noTexts({});
    EXPECT_EQ(macroLabel(u"Combo", noTexts), u"Combo");
    EXPECT_EQ(shortcutLabel(0x01, 4, noTexts, keyNameOf), u"+A");
    EXPECT_EQ(shortcutLabel(0x02, 4, texts, KeyNameLookup{}), u"Umschalt+");
}

} // namespace
} // namespace kestrova
