#include "platform/xkb/xkb_keyboard_layout.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/evdev_scan_codes.h"

namespace kestrova {

namespace {

struct ContextFree {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapFree {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};
struct StateFree {
    void operator()(xkb_state* s) const { xkb_state_unref(s); }
};
struct ConnectionClose {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Context = std::unique_ptr<xkb_context, ContextFree>;
using Keymap = std::unique_ptr<xkb_keymap, KeymapFree>;
using State = std::unique_ptr<xkb_state, StateFree>;
using Connection = std::unique_ptr<xcb_connection_t, ConnectionClose>;

// Dead keys type nothing by themselves; they are named by the accent they put on a letter.
constexpr auto kDeadKeys = std::to_array<std::pair<xkb_keysym_t, char16_t>>({
    {XKB_KEY_dead_grave, u'`'},      {XKB_KEY_dead_acute, u'\u00B4'},     {XKB_KEY_dead_circumflex, u'^'},
    {XKB_KEY_dead_tilde, u'~'},      {XKB_KEY_dead_macron, u'\u00AF'},    {XKB_KEY_dead_breve, u'\u02D8'},
    {XKB_KEY_dead_abovedot, u'\u02D9'}, {XKB_KEY_dead_diaeresis, u'\u00A8'}, {XKB_KEY_dead_abovering, u'\u00B0'},
    {XKB_KEY_dead_doubleacute, u'\u02DD'}, {XKB_KEY_dead_caron, u'\u02C7'}, {XKB_KEY_dead_cedilla, u'\u00B8'},
    {XKB_KEY_dead_ogonek, u'\u02DB'},
});

// The US punctuation keys by the character they type, for the layouts that put the same
// character elsewhere.
constexpr auto kPunctuation = std::to_array<std::pair<char32_t, VirtualKey>>({
    {U'-', VK_OEM_MINUS}, {U'=', VK_OEM_PLUS},   {U'[', VK_OEM_4},      {U']', VK_OEM_6},
    {U'\\', VK_OEM_5},    {U';', VK_OEM_1},      {U'\'', VK_OEM_7},     {U'`', VK_OEM_3},
    {U',', VK_OEM_COMMA}, {U'.', VK_OEM_PERIOD}, {U'/', VK_OEM_2},
});

constexpr auto kSpareKeys = std::to_array<VirtualKey>({
    VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3, VK_OEM_4, VK_OEM_5,
    VK_OEM_6, VK_OEM_7, VK_OEM_8, VK_OEM_102,
});

std::u16string typedText(xkb_keysym_t sym)
{
    for (const auto& [dead, accent] : kDeadKeys)
        if (dead == sym)
            return std::u16string(1, accent);
    const char32_t c = xkb_keysym_to_utf32(sym);
    if (c == 0)
        return {};
    if (c < 0x10000)
        return std::u16string(1, static_cast<char16_t>(c));
    const char32_t v = c - 0x10000;
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

xkb_keysym_t symAt(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t group, xkb_level_index_t level)
{
    const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap, key);
    if (groups == 0)
        return XKB_KEY_NoSymbol;
    const xkb_keysym_t* syms = nullptr;
    const int n = xkb_keymap_key_get_syms_by_level(keymap, key, group < groups ? group : 0, level, &syms);
    return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

// The virtual key of every physical key, chosen as a Windows layout of the same keyboard would:
// fixed keys by their place, letters and digits by what they type (digits also by their shifted
// level, as on French keyboards), punctuation by the US key typing the same character, and the
// rest by their US place or, where that is taken, a spare one. No virtual key is given twice.
std::vector<XkbKeyboardLayout::Key> readKeys(xkb_keymap* keymap, xkb_layout_index_t group)
{
    struct Candidate {
        XkbKeyboardLayout::Key key;
        xkb_keysym_t plain;
        xkb_keysym_t shifted;
    };
    std::vector<Candidate> candidates;
    for (std::uint32_t evdev = 1; evdev < 256; ++evdev) {
        const ScanCode scan = scanCodeFromEvdev(evdev);
        if (scan == 0)
            continue;
        const xkb_keycode_t code = evdev + kXkbKeycodeOffset;
        const xkb_keysym_t plain = symAt(keymap, code, group, 0);
        if (plain == XKB_KEY_NoSymbol)
            continue;
        candidates.push_back({{scan, 0, typedText(plain)}, plain, symAt(keymap, code, group, 1)});
    }

    std::set<VirtualKey> taken;
    auto give = [&](Candidate& c, VirtualKey key) {
        if (key == 0 || c.key.virtualKey != 0 || taken.count(key))
            return;
        c.key.virtualKey = key;
        taken.insert(key);
    };
    auto digit = [](xkb_keysym_t sym) -> VirtualKey {
        return sym >= XKB_KEY_0 && sym <= XKB_KEY_9 ? VK_0 + (sym - XKB_KEY_0) : 0;
    };
    for (Candidate& c : candidates)
        give(c, fixedVirtualKey(c.key.scanCode));
    for (Candidate& c : candidates) {
        const xkb_keysym_t upper = xkb_keysym_to_upper(c.plain);
        if (upper >= XKB_KEY_A && upper <= XKB_KEY_Z)
            give(c, VK_A + (upper - XKB_KEY_A));
    }
    for (Candidate& c : candidates)
        give(c, digit(c.plain) ? digit(c.plain) : digit(c.shifted));
    for (Candidate& c : candidates) {
        const char32_t typed = xkb_keysym_to_utf32(c.plain);
        for (const auto& [character, key] : kPunctuation)
            if (character == typed)
                give(c, key);
    }
    for (Candidate& c : candidates)
        give(c, usTypingVirtualKey(c.key.scanCode));
    // A typing key whose US virtual key went to another key takes the first one still free.
    for (Candidate& c : candidates) {
        if (c.key.virtualKey != 0 || usTypingVirtualKey(c.key.scanCode) == 0)
            continue;
        for (const VirtualKey spare : kSpareKeys)
            give(c, spare);
    }

    std::vector<XkbKeyboardLayout::Key> keys;
    for (const Candidate& c : candidates)
        keys.push_back(c.key);
    return keys;
}

} // namespace

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::fromNames(const XkbLayoutNames& names)
{
    const Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return nullptr;
    const xkb_rule_names rmlvo{names.rules.c_str(), names.model.c_str(), names.layout.c_str(), names.variant.c_str(),
                               names.options.c_str()};
    const Keymap keymap(xkb_keymap_new_from_names(context.get(), &rmlvo, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return nullptr;
    return std::make_unique<XkbKeyboardLayout>(readKeys(keymap.get(), 0));
}

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::fromX11()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return nullptr;
    const Connection connection(xcb_connect(nullptr, nullptr));
    if (!connection || xcb_connection_has_error(connection.get()))
        return nullptr;
    if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device == -1)
        return nullptr;
    const Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return nullptr;
    const Keymap keymap(
        xkb_x11_keymap_new_from_device(context.get(), connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return nullptr;
    const State state(xkb_x11_state_new_from_device(keymap.get(), connection.get(), device));
    const xkb_layout_index_t group = state ? xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    return std::make_unique<XkbKeyboardLayout>(readKeys(keymap.get(), group));
}

const XkbKeyboardLayout::Key* XkbKeyboardLayout::byScanCode(ScanCode scanCode) const
{
    for (const Key& key : keys_)
        if (key.scanCode == scanCode)
            return &key;
    return nullptr;
}

const XkbKeyboardLayout::Key* XkbKeyboardLayout::byVirtualKey(VirtualKey virtualKey) const
{
    for (const Key& key : keys_)
        if (key.virtualKey == virtualKey)
            return &key;
    return nullptr;
}

ScanCode XkbKeyboardLayout::virtualKeyToScanCode(VirtualKey virtualKey) const
{
    if (virtualKey == 0)
        return 0;
    if (const Key* key = byVirtualKey(virtualKey))
        return key->scanCode;
    // The plain Shift, Ctrl and Alt are the left keys.
    return fixedScanCode(virtualKey);
}

VirtualKey XkbKeyboardLayout::scanCodeToVirtualKey(ScanCode scanCode) const
{
    const Key* key = scanCode != 0 ? byScanCode(scanCode) : nullptr;
    return key ? key->virtualKey : 0;
}

std::u16string XkbKeyboardLayout::characters(VirtualKey virtualKey, ScanCode scanCode) const
{
    const Key* key = scanCode != 0 ? byScanCode(scanCode) : byVirtualKey(virtualKey);
    return key ? key->typed : std::u16string();
}

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::session()
{
    if (auto x11 = fromX11())
        return x11;
    return fromNames({});
}

} // namespace kestrova
