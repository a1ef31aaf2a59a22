/*
 * Turns a profile record into the tree that the profile show command prints, along with the small
 * formatters for colours, bytes and key names. profileTree builds the sections in the order they
 * appear in the output and leaves the stages and buttons to their own helpers. Where a stored
 * value is a code or a count of units, the tree often carries both the raw value and the figure
 * worked out from it. The record is only read.
 */
#include "cli/profile_view.h"

#include <cstdio>

#include "cli/english_texts.h"
#include "macros/key_names.h"
#include "platform/xkb/xkb_keyboard_layout.h"
#include "protocol/button_functions.h"
#include "protocol/mouse_description.h"
#include "protocol/settings_reports.h"

namespace kestrova::cli {

namespace {

OutputTree stagesTree(const ProfileConfig& c)
{
    OutputTree stages = OutputTree::list();
    // The record counts stages from 0 and the output from 1.
    for (std::size_t i = 0; i < kStageCount; ++i) {
        OutputTree s;
        s.add("stage", static_cast<int>(i + 1));
        // Widened to 64 bits before the multiplication, so the product is not limited to the range
        // of int.
        s.add("dpi", static_cast<std::int64_t>(c.dpiValue[i]) * kMouse.dpiUnit);
        s.add("value", c.dpiValue[i]);
        // Only a stored 1 counts as enabled; other nonzero values show as false.
        s.add("enabled", c.stageEnabled[i] == 1);
        s.add("colour", colourText(c.dpiColour[i]));
        stages.push(std::move(s));
    }
    return stages;
}

OutputTree buttonsTree(const ProfileConfig& c)
{
    EnglishTexts texts;
    const std::unique_ptr<KeyboardLayout> layout = userKeyboardLayout();
    // Holds references to the layout and texts above, so it must not outlive this function.
    const KeyNameLookup keyName = [&](std::uint8_t key) { return keyDisplayName(key, *layout, texts); };
    OutputTree buttons = OutputTree::list();
    // Slots count from 1, as buttonSlot takes them, while macroStartPage is indexed from 0, hence
    // the s - 1 further down.
    for (std::size_t s = 1; s <= kButtonCount; ++s) {
        const ButtonBinding& b = buttonSlot(c, s);
        const ButtonLabel label = buttonLabel(b, texts, keyName);
        OutputTree t;
        t.add("button", static_cast<int>(s));
        t.add("code", static_cast<int>(b.functionCode));
        t.add("function", utf16ToUtf8(shownText(label, texts)));
        t.add("deviceBytes", hexBytes(encodeButtonFunction(b, macroStartPage[s - 1])));
        if (b.functionCode == kFunctionShortcut) {
            t.add("shortcutKey", static_cast<int>(b.shortcutKey));
            t.add("shortcutModifiers", static_cast<int>(b.shortcutModifiers));
        }
        // The macro fields, like the shortcut fields above, appear only for a button whose
        // function uses them, so a reader of the JSON can't count on the keys being there.
        if (b.functionCode == kFunctionMacro) {
            t.add("macroName", utf16ToUtf8(wideText(b.macroName)));
            t.add("macroMode", static_cast<std::int64_t>(b.macroMode));
            t.add("macroRepeat", static_cast<std::int64_t>(b.macroRepeat));
            t.add("macroActionCount", static_cast<int>(b.macroActionCount));
        }
        buttons.push(std::move(t));
    }
    return buttons;
}

// A whole-number division of 1000 by the interval code: 8 gives 125 and 1 gives 1000. The code
// must not be 0.
int reportsPerSecond(std::int32_t pollingRate) { return 1000 / kMouse.pollingIntervalCode(pollingRate); }

} // namespace

// Never returns null, so callers may dereference the result; the caller owns it.
std::unique_ptr<KeyboardLayout> userKeyboardLayout()
{
    if (std::unique_ptr<KeyboardLayout> session = XkbKeyboardLayout::session())
        return session;
    return std::make_unique<UsKeyboardLayout>();
}

std::u16string keyDisplayName(std::uint8_t key, const KeyboardLayout& layout, TextLookup& texts)
{
    std::u16string name = UsageToKeyName(key, layout, texts);
    // A usage without a name still gets a distinct text: 4 becomes "key 0x04".
    if (name.empty()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "key 0x%02x", key);
        name = utf8ToUtf16(buf);
    }
    return name;
}

std::string colourText(const Colour& c)
{
    // Exactly the hash, six digits and the terminator. Red 255, green 128, blue 0 gives #ff8000; a
    // channel above 255 would need more digits and be cut off.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red, c.green, c.blue);
    return buf;
}

std::string hexBytes(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        // High half first, so 0x4f becomes "4f"; the pairs follow each other without separators,
        // and no bytes give an empty string.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

OutputTree profileTree(const ProfileConfig& c)
{
    OutputTree t;
    t.add("name", utf16ToUtf8(wideText(c.profileName)));
    // Stored from 0, shown from 1, to match the stage numbers in the list below it.
    t.add("currentStage", c.currentStage + 1);
    t.add("stages", stagesTree(c));
    OutputTree polling;
    polling.add("option", c.pollingRate);
    polling.add("reportsPerSecond", reportsPerSecond(c.pollingRate));
    t.add("pollingRate", std::move(polling));
    t.add("highSpeedPollingRate", c.highSpeedPollingRate);
    OutputTree sensor;
    sensor.add("liftOffDistance", c.liftOffDistance);
    sensor.add("rippleControl", c.rippleControl);
    sensor.add("angleSnap", c.angleSnap);
    sensor.add("motionSync", c.motionSync);
    sensor.add("moveMode", c.moveMode);
    t.add("sensor", std::move(sensor));
    OutputTree lighting;
    lighting.add("mode", c.lightMode);
    lighting.add("brightness", c.lightBrightness);
    lighting.add("speed", c.breathSpeed);
    lighting.add("colour", colourText(c.lightColour));
    t.add("lighting", std::move(lighting));
    OutputTree power;
    power.add("sleepTimer", c.sleepTimer);
    power.add("lightOffTimer", c.lightOffTimer);
    // The timer counts steps of 30 seconds: a stored 4 shows as 120.
    power.add("lightOffSeconds", static_cast<std::int64_t>(c.lightOffTimer) * 30);
    t.add("power", std::move(power));
    OutputTree debounce;
    debounce.add("value", c.debounceTime);
    // Stored in steps of two milliseconds, so 5 shows as 10.
    debounce.add("milliseconds", static_cast<std::int64_t>(c.debounceTime) * 2);
    t.add("debounce", std::move(debounce));
    t.add("buttons", buttonsTree(c));
    return t;
}

} // namespace kestrova::cli
