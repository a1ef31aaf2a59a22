/*
 * Works out, as data, which parts of the device page show for a lighting mode, a set of
 * connections or a clicked header. The functions return control changes and leave carrying them
 * out, in list order, to the caller. Connection rules work on a PageConnections copy instead of
 * the live ConnectionMode. SettingsScroll adds a short timer delay between opening a lower section
 * and scrolling to it.
 */
#include "page/page_sections.h"

#include <array>

#include "common/messages.h"
#include "protocol/mouse_description.h"

namespace kestrova {

namespace {

constexpr std::string_view kBrightness = "ms_5_ver_brightness";
constexpr std::string_view kBreathSpeed = "ms_5_ver_breathspeed";
constexpr std::string_view kLightColour = "ms_5_hor_light_color";

constexpr std::string_view kPollingHeader = "ms_5_check_prate";
constexpr std::string_view kPollingRates = "ms_5_ver_prate";
constexpr std::string_view kHighSpeedRates = "ms_5_ver_prate_hs";
constexpr std::string_view kDebounceHeader = "ms_5_check_key_debounce";
constexpr std::string_view kDebounceSection = "ms_5_hor_key_debounce";

// A header and the one section it opens. The polling header is not in the table because its
// section depends on the connection.
struct Section {
    std::string_view header;
    std::string_view body;
    bool scrolls; // lower sections, which may open below the visible part of the column
};

// Ripple control, angle snapping and motion sync are on/off rows with no section to fold, so
// that their state is always in view.
constexpr std::array<Section, 9> kSections{{
    {"ms_5_check_button", "ms_5_hor_button", false},
    {"ms_5_check_profile", "ms_5_ver_profile", false},
    {"ms_5_check_power", "ms_5_ver_power", false},
    {"ms_5_check_dpi", "ms_5_ver_dpi", false},
    {"ms_5_check_light", "ms_5_ver_light", false},
    {"ms_5_check_mouse_attribute", "ms_5_ver_mouse_attribute", false},
    {"ms_5_check_power_setting", "ms_5_ver_power_setting", true},
    {"ms_5_check_lift_of_distance", "ms_5_hor_lift_of_distance", true},
    {"ms_5_check_key_debounce", "ms_5_hor_key_debounce", true},
}};

ControlChange visible(std::string_view name, bool on) { return {name, on ? ControlStep::Show : ControlStep::Hide}; }

bool cableOr24(const PageConnections& c) { return c.cable || c.receiver24; }
bool any4k(const PageConnections& c) { return c.receiver4kA || c.receiver4kB; }

} // namespace

PageConnections PageConnections::from(const ConnectionMode& mode)
{
    PageConnections c;
    // Only the open state counts as a cable; any other wired state reads as none. The flags are
    // loaded one by one, not as a unit.
    c.cable = mode.wiredState.load() == WIRED_OPEN;
    c.receiver24 = mode.receiver24Connected.load();
    c.receiver4kA = mode.receiver4kAConnected.load();
    c.receiver4kB = mode.receiver4kBConnected.load();
    c.ble = mode.bleConnected.load();
    return c;
}

// All three parts are returned for every mode, so whatever the previous mode showed gets hidden
// again. Mode 2 shows speed and colour; mode 3 shows speed and hides colour. Brightness is decided
// by the mouse description, not by the switch.
std::vector<ControlChange> lightingSections(int lightMode)
{
    const bool brightness = kMouse.takesBrightness(lightMode);
    bool speed = false;
    bool colour = false;
    switch (lightMode) {
    case 1:
        colour = true;
        break;
    case 2:
        speed = colour = true;
        break;
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        speed = true;
        break;
    default: // 0, 5, and modes this page does not know
        break;
    }
    return {visible(kBrightness, brightness), visible(kBreathSpeed, speed), visible(kLightColour, colour)};
}

std::vector<ControlChange> modeVisibility(const PageConnections& c)
{
    // Tested before Bluetooth, so a cable or receiver wins when both are present. Uncheck sends no
    // notification, so the polling sections need their own Hide steps. The debounce header is only
    // shown, which leaves its section open or closed as it was.
    if (cableOr24(c) || any4k(c))
        return {{kPollingHeader, ControlStep::Uncheck},
                {kPollingHeader, ControlStep::Show},
                {kDebounceHeader, ControlStep::Show},
                {kHighSpeedRates, ControlStep::Hide},
                {kPollingRates, ControlStep::Hide}};
    if (c.ble)
        return {{kPollingHeader, ControlStep::Uncheck}, {kPollingHeader, ControlStep::Hide},
                {kPollingRates, ControlStep::Hide},     {kHighSpeedRates, ControlStep::Hide},
                {kDebounceHeader, ControlStep::Uncheck}, {kDebounceHeader, ControlStep::Hide},
                {kDebounceSection, ControlStep::Hide}};
    return {};
}

std::optional<std::string_view> pollingSection(const PageConnections& c)
{
    // With both a cable and a 4 kHz receiver connected, the ordinary rates win because this test
    // comes first.
    if (cableOr24(c))
        return kPollingRates;
    if (any4k(c))
        return kHighSpeedRates;
    return std::nullopt;
}

SectionToggle sectionToggle(std::string_view sender, bool checked, const PageConnections& connections)
{
    SectionToggle toggle;
    if (sender == kPollingHeader) {
        toggle.handled = true;
        // Without a cable or receiver the click still counts as handled, but section stays empty,
        // so a caller must check it before use.
        if (const auto body = pollingSection(connections))
            toggle.section = visible(*body, checked);
        return toggle;
    }
    for (const Section& s : kSections) {
        if (sender != s.header)
            continue;
        toggle.handled = true;
        toggle.section = visible(s.body, checked);
        // Opening the debounce section asks for a scroll and closing it does not; the DPI section
        // asks for none either way.
        toggle.scroll = s.scrolls && checked;
        break;
    }
    return toggle;
}

// The views refer to string constants, so they stay valid after the vector is gone.
std::vector<std::string_view> sectionHeaders()
{
    std::vector<std::string_view> headers{kPollingHeader};
    for (const Section& s : kSections)
        headers.push_back(s.header);
    return headers;
}

std::vector<std::string_view> sectionBodies()
{
    // One polling header stands for two polling sections, so this list is one longer than
    // sectionHeaders() and the two must not be paired by index.
    std::vector<std::string_view> bodies{kPollingRates, kHighSpeedRates};
    for (const Section& s : kSections)
        bodies.push_back(s.body);
    return bodies;
}

void SettingsScroll::start() { target_.setTimer(TimerId::SettingsScroll, kSettingsScrollDelayMs); }

bool SettingsScroll::onTimer(TimerId id)
{
    if (id != TimerId::SettingsScroll)
        return false;
    // Makes the delay one-shot: a repeating timer left running would ask for the scroll again and
    // again.
    target_.killTimer(TimerId::SettingsScroll);
    return true;
}

} // namespace kestrova
