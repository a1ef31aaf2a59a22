/*
 * Answers keyboard layout questions for a fixed US keyboard, without asking the system. Scan codes
 * and virtual keys are translated through the shared key code table, while characters come from
 * three code ranges and then a small table of exceptions.
 */
#include "macros/keyboard_layout.h"

#include <array>
#include <utility>

#include "macros/key_code_table.h"

namespace kestrova {

namespace {

// The unshifted characters of the US keys whose virtual key is not their character.
constexpr auto kUsCharacters = std::to_array<std::pair<VirtualKey, char16_t>>({
    {VK_SPACE, u' '},         {VK_OEM_MINUS, u'-'},  {VK_OEM_PLUS, u'='},   {VK_OEM_4, u'['},
    {VK_OEM_6, u']'},         {VK_OEM_5, u'\\'},     {VK_OEM_1, u';'},      {VK_OEM_7, u'\''},
    {VK_OEM_3, u'`'},         {VK_OEM_COMMA, u','},  {VK_OEM_PERIOD, u'.'}, {VK_OEM_2, u'/'},
    {VK_MULTIPLY, u'*'},      {VK_ADD, u'+'},        {VK_SUBTRACT, u'-'},   {VK_DECIMAL, u'.'},
    {VK_DIVIDE, u'/'},        {VK_RETURN, u'\r'},    {VK_TAB, u'\t'},       {VK_BACK, u'\b'},
    {VK_ESCAPE, u'\x1b'},
});

} // namespace

ScanCode UsKeyboardLayout::virtualKeyToScanCode(VirtualKey virtualKey) const
{
    // 0 stands for a key the table does not list, in both directions.
    const KeyCodeRow* row = findRowByVirtualKey(virtualKey);
    return row ? row->scanCode : 0;
}

VirtualKey UsKeyboardLayout::scanCodeToVirtualKey(ScanCode scanCode) const
{
    const KeyCodeRow* row = findRowByScanCode(scanCode);
    return row ? row->virtualKey : 0;
}

std::u16string UsKeyboardLayout::characters(VirtualKey virtualKey, ScanCode) const
{
    // The end is exclusive: VK_A + 26 is 0x5B, already VK_LWIN. 0x43 gives 'c', lower case because
    // no Shift is assumed.
    if (virtualKey >= VK_A && virtualKey < VK_A + 26)
        return std::u16string(1, static_cast<char16_t>(u'a' + (virtualKey - VK_A)));
    if (virtualKey >= VK_0 && virtualKey < VK_0 + 10)
        return std::u16string(1, static_cast<char16_t>(virtualKey));
    // 0x65 gives '5', the same as 0x35 from the digit row.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return std::u16string(1, static_cast<char16_t>(u'0' + (virtualKey - VK_NUMPAD0)));
    for (const auto& [key, character] : kUsCharacters)
        if (key == virtualKey)
            return std::u16string(1, character);
    // Keys without a character, such as F1 or the arrows, give an empty string.
    return {};
}

} // namespace kestrova
