/*
 * Turns an alert or the mouse's status into text for the user. Both functions take their words
 * from the TextLookup by key and share the link-to-key table and the battery line, so a
 * notification and the tooltip name a connection and a charge alike. Neither keeps state between
 * calls.
 */
#include "shell/alert_texts.h"

#include <array>

namespace kestrova {

namespace {

// Indexed by the value of Link, so the entries must stay in that enum's order; values 2 and 3
// share one text.
constexpr std::array<const char*, kLinkCount> kConnectionKeys = {
    "connection_cable_text", "connection_24g_text", "connection_4k_text", "connection_4k_text", "connection_ble_text"};

std::u16string number(int value)
{
    // Decimal digits and the minus sign are ASCII, so copying char by char gives valid UTF-16: 40
    // becomes u"40".
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string batteryLine(int level, TextLookup& texts) { return texts.text("battery_text") + u": " + number(level) + u" %"; }

} // namespace

NotificationText alertText(const Alert& alert, TextLookup& texts)
{
    switch (alert.kind) {
    case AlertKind::BatteryLow:
        return {texts.text("battery_low_title_text"), batteryLine(alert.level, texts) + u". " + texts.text("charge_the_mouse_text"),
                false};
    case AlertKind::BatteryCritical:
        return {texts.text("battery_critical_title_text"),
                batteryLine(alert.level, texts) + u". " + texts.text("charge_the_mouse_text"), true};
    case AlertKind::ChargingFinished:
        return {texts.text("mouse_name_text"), texts.text("charging_finished_text"), false};
    case AlertKind::Connected:
        return {texts.text("mouse_connected_text"),
                texts.text(kConnectionKeys[static_cast<std::size_t>(alert.connection)]), false};
    }
    return {};
}

std::u16string trayToolTip(const DesktopMouseStatus& status, TextLookup& texts, std::u16string_view verifiedLine,
                           std::u16string_view timeLeft)
{
    std::u16string tip = texts.text("mouse_name_text") + u"\n";
    // With no connection bit set the tooltip ends here, so neither verifiedLine nor timeLeft
    // shows.
    if (status.connections == 0)
        return tip + texts.text("no_device_title_text");
    std::u16string names;
    for (int c = 0; c < kLinkCount; ++c) {
        const auto connection = static_cast<Link>(c);
        if (!(status.connections & connectionBit(connection)))
            continue;
        const std::u16string name = texts.text(kConnectionKeys[static_cast<std::size_t>(c)]);
        // Both 4 kHz families are one receiver to the user.
        if (names.find(name) != std::u16string::npos)
            continue;
        names += (names.empty() ? u"" : u", ") + name;
    }
    tip += names;
    // Charging takes the place of the level and the time left; without a level, the time left is
    // dropped too.
    if (status.charging)
        tip += u" - " + texts.text("charging_text");
    else if (status.level) {
        tip += u" - " + batteryLine(*status.level, texts);
        if (!timeLeft.empty())
            tip += u"\n" + std::u16string(timeLeft);
    }
    if (!verifiedLine.empty())
        tip += u"\n" + std::u16string(verifiedLine);
    return tip;
}

} // namespace kestrova
