#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include <memory>

#include "modules/hook/hook.h"
#include "macros/virtual_keys.h"
#include "modules/hook/hook_keys.h"

namespace kestrova {
namespace {

// X key codes: evdev + 8.
constexpr xkb_keycode_t kKeyQ = 24, kKeyA = 38, kKey1 = 10, kKeySemicolon = 47, kKeyM = 58, kKeyLeftBrace = 34,
                        kKeyF5 = 71, kKeyLeftShift = 50, kKeyKp1 = 87, kKeyEnter = 36, kKeyRightAlt = 108;

struct Keymap {
    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context{xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref};
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap{nullptr, xkb_keymap_unref};

    explicit Keymap(const char* layout)
    {
        const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
        keymap.reset(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }
};

TEST(HookKeys, VirtualKeysFollowTheLayout)
{
    struct Case {
        const char* layout;
        xkb_keycode_t key;
        std::uint32_t virtualKey;
    };
    const Case cases[] = {
        {"us", kKeyQ, 'Q'},          {"fr", kKeyQ, 'A'},       {"de", kKeyQ, 'Q'},
        {"us", kKeyA, 'A'},          {"fr", kKeyA, 'Q'},
        {"fr", kKeySemicolon, 'M'},  // the French M sits where a US keyboard has ';'
        {"us", kKeySemicolon, VK_OEM_1},
        {"fr", kKeyM, VK_OEM_COMMA},
        {"us", kKey1, '1'},          {"fr", kKey1, '1'},       // '&' without Shift, '1' with it
        {"fr", kKeyLeftBrace, VK_OEM_4}, // a dead key: named by its place
        {"us", kKeyF5, VK_F1 + 4},   {"us", kKeyLeftShift, VK_LSHIFT}, {"us", kKeyKp1, VK_NUMPAD0 + 1},
        {"us", kKeyEnter, VK_RETURN}, {"fr", kKeyRightAlt, VK_RMENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " key " + std::to_string(c.key));
        const Keymap map(c.layout);
        ASSERT_NE(map.keymap, nullptr);
        EXPECT_EQ(virtualKeyFor(map.keymap.get(), c.key, 0), c.virtualKey);
    }
    EXPECT_EQ(virtualKeyFor(nullptr, kKeyQ, 0), 0u);
}

TEST(HookKeys, ButtonMessages)
{
    struct Case {
        int button;
        bool press;
        std::uintptr_t message;
        std::intptr_t lParam;
    };
    const Case cases[] = {
        {1, true, WM_LBUTTONDOWN, 0},  {1, false, WM_LBUTTONUP, 0},  {2, true, WM_MBUTTONDOWN, 0},
        {2, false, WM_MBUTTONUP, 0},   {3, true, WM_RBUTTONDOWN, 0}, {3, false, WM_RBUTTONUP, 0},
        {8, true, WM_XBUTTONDOWN, kHookSideButtonBack},   {8, false, WM_XBUTTONUP, kHookSideButtonBack},
        {9, true, WM_XBUTTONDOWN, kHookSideButtonForward}, {9, false, WM_XBUTTONUP, kHookSideButtonForward},
    };
    for (const Case& c : cases) {
        const auto m = buttonMessage(c.button, c.press);
        ASSERT_TRUE(m) << c.button;
        EXPECT_EQ(m->message, c.message) << c.button;
        EXPECT_EQ(m->lParam, c.lParam) << c.button;
        EXPECT_FALSE(m->wheel);
    }
    EXPECT_TRUE(buttonMessage(4, true)->wheel);
    EXPECT_FALSE(buttonMessage(4, false));
    EXPECT_FALSE(buttonMessage(10, true));
}

} // namespace
} // namespace kestrova
