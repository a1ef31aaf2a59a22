#include "macros/key_names.h"

#include <array>
#include <string_view>

#include "common/unicode_text.h"
#include "macros/key_code_table.h"

namespace kestrova {

namespace {

template <typename Key>
struct NameRow {
    Key key;
    std::string_view textKey;
};

// Names of the key codes that the layout does not name.
constexpr auto kUsageNames = std::to_array<NameRow<std::uint8_t>>({
    {58, "key_F1"},           {59, "key_F2"},          {60, "key_F3"},           {61, "key_F4"},
    {62, "key_F5"},           {63, "key_F6"},          {64, "key_F7"},           {65, "key_F8"},
    {66, "key_F9"},           {67, "key_F10"},         {68, "key_F11"},          {69, "key_F12"},
    {70, "key_Print Scr"},    {71, "key_Scroll Lock"}, {72, "key_Pause"},        {73, "key_Insert"},
    {74, "key_Home"},         {75, "key_Page Up"},     {76, "key_Delete"},       {77, "key_End"},
    {78, "key_Page Down"},    {79, "key_Right"},       {80, "key_Left"},         {81, "key_Down"},
    {82, "key_Up"},           {83, "key_Num Lock"},    {84, "key_Num_/"},        {85, "key_Num_*"},
    {86, "key_Num_-"},        {87, "key_Num_+"},       {88, "key_Num_Enter"},    {89, "key_Num_1"},
    {90, "key_Num_2"},        {91, "key_Num_3"},       {92, "key_Num_4"},        {93, "key_Num_5"},
    {94, "key_Num_6"},        {95, "key_Num_7"},       {96, "key_Num_8"},        {97, "key_Num_9"},
    {98, "key_Num_0"},        {99, "key_Num_."},       {100, "key_\\"},          {101, "key_APP"},
    // The language file decides what these three show.
    {102, ""},                {103, ""},               {104, ""},
    {130, "Sleep"},           {136, "Kana/Roma"},      {221, "`"},
    {224, "key_LCtrl"},       {225, "key_LShift"},     {226, "key_LAlt"},        {227, "key_LWin"},
    {228, "key_RCtrl"},       {229, "key_RShift"},     {230, "key_RAlt"},        {231, "key_RWin"},
    {CODE_MOUSE_LEFT, "L_Button"},  {CODE_MOUSE_RIGHT, "R_Button"}, {CODE_MOUSE_MIDDLE, "M_Button"},
    {CODE_MOUSE_BACK, "Backward_Button"}, {CODE_MOUSE_FORWARD, "Forward_Button"},
});

// Names of the virtual keys that type nothing worth showing.
constexpr auto kVirtualKeyNames = std::to_array<NameRow<VirtualKey>>({
    {VK_BACK, "key_BackSpace"},   {VK_TAB, "key_Tab"},           {VK_RETURN, "key_Enter"},
    {VK_SHIFT, "key_LShift"},     {VK_LSHIFT, "key_LShift"},     {VK_RSHIFT, "key_RShift"},
    {VK_CONTROL, "key_LCtrl"},    {VK_LCONTROL, "key_LCtrl"},    {VK_RCONTROL, "key_RCtrl"},
    {VK_MENU, "key_LAlt"},        {VK_LMENU, "key_LAlt"},        {VK_RMENU, "key_RAlt"},
    {VK_PAUSE, "key_Pause"},      {VK_CAPITAL, "key_Caplk"},     {VK_OEM_ATTN, "key_Caplk"},
    {VK_ESCAPE, "key_Esc"},       {VK_SPACE, "key_Space"},       {VK_PRIOR, "key_Page Up"},
    {VK_NEXT, "key_Page Down"},   {VK_END, "key_End"},           {VK_HOME, "key_Home"},
    {VK_LEFT, "key_Left"},        {VK_UP, "key_Up"},             {VK_RIGHT, "key_Right"},
    {VK_DOWN, "key_Down"},        {VK_PRINT, "key_Print Scr"},   {VK_SNAPSHOT, "key_Print Scr"},
    {VK_INSERT, "key_Insert"},    {VK_DELETE, "key_Delete"},     {VK_LWIN, "key_LWin"},
    {VK_RWIN, "key_RWin"},        {VK_APPS, "key_APP"},
    {VK_NUMPAD0, "key_Num_0"},     {VK_NUMPAD0 + 1, "key_Num_1"}, {VK_NUMPAD0 + 2, "key_Num_2"},
    {VK_NUMPAD0 + 3, "key_Num_3"}, {VK_NUMPAD0 + 4, "key_Num_4"}, {VK_NUMPAD0 + 5, "key_Num_5"},
    {VK_NUMPAD0 + 6, "key_Num_6"}, {VK_NUMPAD0 + 7, "key_Num_7"}, {VK_NUMPAD0 + 8, "key_Num_8"},
    {VK_NUMPAD9, "key_Num_9"},
    {VK_MULTIPLY, "key_Num_*"},   {VK_ADD, "key_Num_+"},         {VK_SUBTRACT, "key_Num_-"},
    {VK_DIVIDE, "key_Num_/"},     {VK_SEPARATOR, "key_Num_Enter"}, {VK_DECIMAL, "key_Num_."},
    {VK_F1, "key_F1"},     {VK_F1 + 1, "key_F2"},  {VK_F1 + 2, "key_F3"},  {VK_F1 + 3, "key_F4"},
    {VK_F1 + 4, "key_F5"}, {VK_F1 + 5, "key_F6"},  {VK_F1 + 6, "key_F7"},  {VK_F1 + 7, "key_F8"},
    {VK_F1 + 8, "key_F9"}, {VK_F1 + 9, "key_F10"}, {VK_F1 + 10, "key_F11"}, {VK_F12, "key_F12"},
    {VK_NUMLOCK, "key_Num Lock"}, {VK_SCROLL, "key_Scroll Lock"},
});

template <typename Key, std::size_t N>
const NameRow<Key>* findName(const std::array<NameRow<Key>, N>& table, Key key)
{
    for (const NameRow<Key>& row : table)
        if (row.key == key)
            return &row;
    return nullptr;
}

KeyName textKeyName(std::string_view textKey) { return {KeyName::Kind::TextKey, std::string(textKey), {}}; }

// Key codes named by what the layout types: letters, digits, punctuation, Enter to Space, Caps
// Lock, and the reserved codes just above the modifiers (which have no row and so stay empty).
bool namedByLayout(std::uint8_t keyCode)
{
    return (keyCode >= 0x04 && keyCode <= 0x39) || (keyCode >= 0xE8 && keyCode <= 0xEF);
}

// Codes up to here are typing keys whose position the layout decides.
constexpr std::uint32_t kLastTypingKeyCode = 0x45;

} // namespace

std::optional<std::uint8_t> VirtualKeyToUsage(VirtualKey virtualKey, const KeyboardLayout& layout)
{
    const KeyCodeRow* row = findRowByVirtualKey(virtualKey);
    if (!row)
        return std::nullopt;
    std::uint32_t code = row->keyCode;
    if (code >= 0x04 && code <= kLastTypingKeyCode) {
        // A layout that does not know the key gives scan code 0, which names no position; the
        // key then keeps its US code instead of matching the first row without a scan code.
        if (const KeyCodeRow* atPosition = findRowByScanCode(layout.virtualKeyToScanCode(virtualKey)))
            code = atPosition->keyCode;
    }
    return static_cast<std::uint8_t>(code);
}

KeyName VirtualKeyToKeyName(VirtualKey virtualKey, const KeyboardLayout& layout)
{
    if (const auto* row = findName(kVirtualKeyNames, virtualKey))
        return textKeyName(row->textKey);
    if (virtualKey == 0)
        return {};
    const std::u16string typed = layout.characters(virtualKey, layout.virtualKeyToScanCode(virtualKey));
    if (typed.empty())
        return {};
    return {KeyName::Kind::Characters, {}, upperCase(typed)};
}

KeyName UsageToKeyName(std::uint8_t keyCode, const KeyboardLayout& layout)
{
    if (namedByLayout(keyCode)) {
        VirtualKey virtualKey = 0;
        if (const KeyCodeRow* row = findRowByKeyCode(keyCode))
            virtualKey = row->keyCode <= kLastTypingKeyCode ? layout.scanCodeToVirtualKey(row->scanCode)
                                                            : row->virtualKey;
        return VirtualKeyToKeyName(virtualKey, layout);
    }
    if (const auto* row = findName(kUsageNames, keyCode))
        return textKeyName(row->textKey);
    return {};
}

std::u16string keyNameText(const KeyName& name, TextLookup& texts)
{
    switch (name.kind) {
    case KeyName::Kind::TextKey:
        return texts.text(name.textKey);
    case KeyName::Kind::Characters:
        return name.characters;
    case KeyName::Kind::None:
        break;
    }
    return {};
}

std::u16string UsageToKeyName(std::uint8_t keyCode, const KeyboardLayout& layout, TextLookup& texts)
{
    return keyNameText(UsageToKeyName(keyCode, layout), texts);
}

} // namespace kestrova
