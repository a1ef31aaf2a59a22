/*
 * Feeds sequences of mouse statuses to DesktopAlerts and checks which alerts come out, then checks
 * the texts made from statuses and alerts. The alerts depend on what was observed before, so the
 * order of the observe calls on one object matters. The battery cases are tables of steps run by
 * one parameterised test, while connections and the quiet start have tests of their own. The text
 * tests need no such history: they pass a status or an alert, with a fixed table of strings, to
 * trayToolTip and alertText.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/alert_texts.h"
#include "shell/desktop_alerts.h"

namespace kestrova {
namespace {

using C = Link;

// Folds the connections into one bit mask, so their order in the list is lost and a repeated one
// changes nothing.
std::uint8_t on(std::initializer_list<C> connections)
{
    std::uint8_t bits = 0;
    for (const C c : connections)
        bits |= connectionBit(c);
    return bits;
}

// Both status helpers keep the mouse on the same receiver, so steps built from them can bring up
// battery alerts without a connection alert among them.
DesktopMouseStatus level(int percent) { return {on({C::Receiver24}), percent, false}; }
// The level is unknown while charging, so the end of a charge shows as a level coming back with
// the flag cleared.
DesktopMouseStatus charging() { return {on({C::Receiver24}), std::nullopt, true}; }

Alert low(int percent) { return {AlertKind::BatteryLow, percent}; }
Alert critical(int percent) { return {AlertKind::BatteryCritical, percent}; }
Alert connected(C c) { return {AlertKind::Connected, 0, c}; }

// One status to observe and the exact alerts it must bring, in order. An empty list means silence.
struct Step {
    DesktopMouseStatus status;
    std::vector<Alert> expected;
};

struct AlertCase {
    const char* name;
    std::vector<Step> steps;
};

class AlertSequences : public ::testing::TestWithParam<AlertCase> {};

// Without this GoogleTest would print a failing case as raw bytes instead of its name.
void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }

TEST_P(AlertSequences, AlertOncePerCrossing)
{
    // One object lives through all steps of a case, and the next case starts with a fresh one
    // because the body runs anew for each parameter.
    DesktopAlerts alerts;
    // The mouse is on the receiver from the start; that first connection is an alert of its own.
    ASSERT_EQ(alerts.observe({on({C::Receiver24}), std::nullopt, false}), std::vector<Alert>{connected(C::Receiver24)});
    int n = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        EXPECT_EQ(alerts.observe(step.status), step.expected);
    }
}

const Alert kChargingFinished{AlertKind::ChargingFinished, 100};

// The marks show in the numbers. Low fires at 15 but not at 16, and after that 20 keeps it silent
// while 21 arms it again. Critical fires at 5, stays silent after a climb to 10 and is armed again
// by 11. In ChargingFinished the rise from 60 to 100 brings nothing because the charge had already
// ended at 60, yet the high levels have armed the low alert again for 15.
INSTANTIATE_TEST_SUITE_P(
    Battery, AlertSequences,
    ::testing::Values(
        // Wavering around the mark does not repeat the alert; only a climb clear of it re-arms.
        AlertCase{"LowOncePerFall",
                  {{level(40), {}}, {level(15), {low(15)}}, {level(14), {}}, {level(16), {}}, {level(15), {}},
                   {level(20), {}}, {level(15), {}}, {level(21), {}}, {level(15), {low(15)}}}},
        AlertCase{"CriticalAfterLow",
                  {{level(16), {}}, {level(12), {low(12)}}, {level(5), {critical(5)}}, {level(3), {}}, {level(10), {}},
                   {level(4), {}}, {level(11), {}}, {level(5), {critical(5)}}}},
        // A fall past both marks at once gives only the urgent alert, and the lesser one does not
        // follow on the way back up.
        AlertCase{"StraightToCritical", {{level(40), {}}, {level(4), {critical(4)}}, {level(14), {}}, {level(15), {}}}},
        // Charging hides the level; a charge that stops short of full is not "finished".
        AlertCase{"ChargingFinished",
                  {{level(14), {low(14)}}, {charging(), {}}, {level(100), {kChargingFinished}}, {charging(), {}},
                   {level(60), {}}, {level(100), {}}, {level(15), {low(15)}}}},
        // The cable plugged into a full mouse: it charges for a moment and is full again, which
        // is no news.
        AlertCase{"AFullMouseOnTheCableIsNotFinishedAgain",
                  {{level(100), {}}, {charging(), {}}, {level(100), {}}, {charging(), {}}, {level(100), {}}}},
        // A level that is unknown (the mouse gone quiet) neither alerts nor re-arms.
        AlertCase{"UnknownLevelChangesNothing",
                  {{level(15), {low(15)}}, {{on({C::Receiver24}), std::nullopt, false}, {}}, {level(14), {}}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DesktopAlerts, EachConnectionTheMouseComesUpOnIsAnnouncedOnce)
{
    DesktopAlerts alerts;
    // A status without connections is no news, even as the first one observed.
    EXPECT_TRUE(alerts.observe({}).empty());
    EXPECT_EQ(alerts.observe({on({C::Receiver24}), 50, false}), std::vector<Alert>{connected(C::Receiver24)});
    EXPECT_EQ(alerts.observe({on({C::Receiver24, C::Cable}), 50, false}), std::vector<Alert>{connected(C::Cable)});
    EXPECT_TRUE(alerts.observe({on({C::Cable}), 50, false}).empty()) << "a connection going down is not announced";
    EXPECT_TRUE(alerts.observe({on({C::Cable}), 50, false}).empty());
    // Two links come up while the cable goes down. The alerts have a fixed order, not the one
    // written here, which the bit mask does not keep.
    EXPECT_EQ(alerts.observe({on({C::Bluetooth, C::Receiver4kB}), 50, false}),
              (std::vector<Alert>{connected(C::Receiver4kB), connected(C::Bluetooth)}));
}

TEST(DesktopAlerts, WhatTheStartFindsIsTakenInQuietlyButABatteryWarningStillComes)
{
    DesktopAlerts alerts;
    alerts.setStarting(true);
    EXPECT_TRUE(alerts.observe({on({C::Cable}), std::nullopt, true}).empty());
    EXPECT_TRUE(alerts.observe({on({C::Cable, C::Receiver24}), std::nullopt, true}).empty());
    EXPECT_TRUE(alerts.observe({on({C::Cable, C::Receiver24, C::Bluetooth}), 100, false}).empty())
        << "neither the links found nor a charge already done";
    // The cable also goes down in this status, which the last check relies on.
    EXPECT_EQ(alerts.observe({on({C::Receiver24, C::Bluetooth}), 4, false}), std::vector<Alert>{critical(4)});
    alerts.setStarting(false);
    // Links taken in during the start count as known, so ending it does not announce them late.
    // Critical stays silent because it already fired at 4.
    EXPECT_TRUE(alerts.observe({on({C::Receiver24, C::Bluetooth}), 3, false}).empty());
    // The cable was seen during the start but has gone down since, so its return counts as new.
    EXPECT_EQ(alerts.observe({on({C::Cable, C::Receiver24, C::Bluetooth}), 3, false}), std::vector<Alert>{connected(C::Cable)})
        << "after the start a new link is news";
}

// Supplies fixed English strings, so the expected texts do not depend on the program's own.
class Texts final : public TextLookup {
public:
    std::u16string text(std::string_view key) override
    {
        // Built once, on first use. The keys are views of string literals, which live as long as
        // the program, so they stay valid.
        static const std::map<std::string_view, std::u16string> texts = {
            {"mouse_name_text", u"Mouse"},
            {"no_device_title_text", u"No mouse connected"},
            {"connection_cable_text", u"USB cable"},
            {"connection_24g_text", u"2.4 GHz receiver"},
            {"connection_4k_text", u"4 kHz receiver"},
            {"connection_ble_text", u"Bluetooth"},
            {"battery_text", u"Battery"},
            {"charging_text", u"Charging"},
            {"battery_low_title_text", u"Battery low"},
            {"battery_critical_title_text", u"Battery almost empty"},
            {"charge_the_mouse_text", u"Charge it."},
            {"charging_finished_text", u"Fully charged."},
            {"mouse_connected_text", u"Connected."}};
        // An unknown key gives an empty string rather than an error, so a missing text shows up as
        // a mismatch in the expected strings.
        const auto it = texts.find(key);
        return it == texts.end() ? std::u16string() : it->second;
    }
};

TEST(AlertTexts, TrayTooltipNamesTheConnectionsAndTheBattery)
{
    Texts texts;
    EXPECT_EQ(trayToolTip({}, texts), u"Mouse\nNo mouse connected");
    EXPECT_EQ(trayToolTip(level(40), texts), u"Mouse\n2.4 GHz receiver - Battery: 40 %");
    EXPECT_EQ(trayToolTip(charging(), texts), u"Mouse\n2.4 GHz receiver - Charging");
    // Both 4 kHz receivers share one text, which is listed once. With the level unknown and no
    // charging, the battery part is left out together with its separator.
    EXPECT_EQ(trayToolTip({on({C::Cable, C::Receiver4kA, C::Receiver4kB}), std::nullopt, false}, texts),
              u"Mouse\nUSB cable, 4 kHz receiver");
    // The time left follows the level, never the charger, and comes before the verified line.
    EXPECT_EQ(trayToolTip(level(40), texts, u"Verified at 14:05", u"About 9 to 12 hours left"),
              u"Mouse\n2.4 GHz receiver - Battery: 40 %\nAbout 9 to 12 hours left\nVerified at 14:05");
    // An empty verified text adds no line of its own.
    EXPECT_EQ(trayToolTip(charging(), texts, {}, u"About 9 to 12 hours left"), u"Mouse\n2.4 GHz receiver - Charging");
}

TEST(AlertTexts, OnlyTheNearlyEmptyBatteryIsUrgent)
{
    Texts texts;
    // The last field marks the notification as urgent. The body joins the level and the advice, so
    // 15 becomes "Battery: 15 %. Charge it."
    EXPECT_EQ(alertText(low(15), texts), (NotificationText{u"Battery low", u"Battery: 15 %. Charge it.", false}));
    EXPECT_EQ(alertText(critical(4), texts), (NotificationText{u"Battery almost empty", u"Battery: 4 %. Charge it.", true}));
    EXPECT_EQ(alertText(kChargingFinished, texts), (NotificationText{u"Mouse", u"Fully charged.", false}));
    // For a connection the title says what happened and the body names the link, whereas a
    // finished charge has the mouse's name as its title.
    EXPECT_EQ(alertText(connected(C::Bluetooth), texts), (NotificationText{u"Connected.", u"Bluetooth", false}));
}

} // namespace
} // namespace kestrova
