/*
 * Runs one text command against the virtual mouse and returns a one-line answer. The line is split
 * into words, the first picks the branch, and arguments are checked in full before the mouse is
 * touched, so a refused command changes nothing. Connections and faults have their own methods
 * because their names need a second lookup. No state is kept here between commands: settings and
 * faults live in the mouse, sleep events in the optional announcer.
 */
#include "sim/sim_control.h"

#include <charconv>
#include <optional>
#include <vector>

#include "sim/state_json.h"

namespace kestrova {

namespace {

// The delay for "late-answers on", which names none itself.
constexpr Milliseconds kDefaultAnswerDelay{1000};

// What a wrong line is answered with, so that whoever types it learns the right one.
constexpr std::string_view kCommands =
    "commands: plug|unplug cable|2.4g|4k-a|4k-b|ble, press dpi, polling 125|250|500|1000, lighting 0-15, "
    "battery 0-100, battery-interval MS, charging on|off, power on|off, sleep, wake, forget, suspend, resume, "
    "fault NAME on|off|N, state";
constexpr std::string_view kFaults =
    "faults: drop-acks, refuse-acks, no-answers, silent, short-reads, fail-writes, late-answers, unplug-mid-write";

// The words are views into the line, so they are valid only as long as its text is. Runs of blanks
// count as one separator: " plug  ble " gives "plug" and "ble", and a blank line gives an empty
// list.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = line.find_first_of(" \t\r\n", start);
        out.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return out;
}

// The whole text must be one decimal number within the bounds, both included. "12x" is refused
// because characters are left over, and a value too large for long because from_chars reports an
// error.
std::optional<long> number(std::string_view text, long low, long high)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<bool> onOff(std::string_view text)
{
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    return std::nullopt;
}

std::string error(std::string_view what) { return "error: " + std::string(what); }

// Compares with linkName(), so the names accepted here follow that function; the match is exact,
// case included.
std::optional<Link> connectionNamed(std::string_view name)
{
    for (Link kind : {Link::Cable, Link::Receiver24, Link::Receiver4kA, Link::Receiver4kB,
                          Link::Bluetooth})
        if (linkName(kind) == name)
            return kind;
    return std::nullopt;
}

} // namespace

std::string SimControl::handleCommand(std::string_view line)
{
    const auto w = words(line);
    if (w.empty())
        return error("empty command");
    const std::string_view verb = w[0];
    const std::size_t args = w.size() - 1;

    // The argument count is part of each match: "plug" without a connection fits no branch and
    // ends at the unknown-command answer.
    if ((verb == "plug" || verb == "unplug") && args == 1)
        return plug(w[1], verb == "plug");
    if (verb == "press" && args == 1 && w[1] == "dpi") {
        mouse_.pressDpiButton();
        return "ok";
    }
    if (verb == "polling" && args == 1) {
        const auto rate = number(w[1], 1, 1000);
        // The mouse takes the interval, not the rate, so the rate must divide 1000 evenly: 500
        // becomes 2, while 300 leaves 100 over and is refused. The lower bound of 1 in number()
        // keeps the division away from zero.
        if (!rate || 1000 % *rate != 0 || !isPollingInterval(static_cast<std::uint8_t>(1000 / *rate)))
            return error("polling takes 125, 250, 500 or 1000");
        mouse_.changePolling(static_cast<std::uint8_t>(1000 / *rate));
        return "ok";
    }
    if (verb == "lighting" && args == 1) {
        const auto mode = number(w[1], 0, 15);
        if (!mode)
            return error("lighting takes a mode from 0 to 15");
        mouse_.changeLightingMode(static_cast<std::uint8_t>(*mode));
        return "ok";
    }
    if (verb == "battery" && args == 1) {
        const auto level = number(w[1], 0, 100);
        if (!level)
            return error("battery takes a level from 0 to 100");
        mouse_.setBattery(static_cast<std::uint8_t>(*level));
        return "ok";
    }
    if (verb == "battery-interval" && args == 1) {
        const auto ms = number(w[1], 0, 3600000);
        if (!ms)
            return error("battery-interval takes milliseconds");
        mouse_.setBatteryInterval(Milliseconds{*ms});
        return "ok";
    }
    if ((verb == "charging" || verb == "power") && args == 1) {
        const auto on = onOff(w[1]);
        if (!on)
            return error(std::string(verb) + " takes on or off");
        if (verb == "charging")
            mouse_.setCharging(*on);
        else
            mouse_.setPowered(*on);
        return "ok";
    }
    if ((verb == "sleep" || verb == "wake") && args == 0) {
        // The same switch as "power on|off"; "wake" differs only in the battery call that follows,
        // which sets the level the mouse already has.
        mouse_.setPowered(verb == "wake");
        // A mouse woken by a move reports at once, before its next battery packet is due.
        if (verb == "wake")
            mouse_.setBattery(mouse_.state().batteryLevel);
        return "ok";
    }
    if (verb == "forget" && args == 0) {
        mouse_.forgetSettings();
        return "ok";
    }
    if ((verb == "suspend" || verb == "resume") && args == 0) {
        // Checked first because the announcer is optional and may be null.
        if (!sleep_)
            return error("no virtual sleep events here");
        sleep_->announce(verb == "resume" ? SleepEvent::Resumed : SleepEvent::Suspending);
        return "ok";
    }
    if (verb == "fault" && args == 2)
        return fault(w[1], w[2]);
    // Reached when the number of words is wrong, since the two-argument form has returned above.
    if (verb == "fault")
        return error("fault takes a name and on, off or a number; " + std::string(kFaults));
    if (verb == "state" && args == 0)
        return mouseStatusJson(mouse_.status());
    return error("unknown command \"" + std::string(line) + "\"; " + std::string(kCommands));
}

// Cable and Bluetooth exist once and are simply switched. Receivers are looked up by kind first,
// because plugging may have to create one.
std::string SimControl::plug(std::string_view connection, bool plugged)
{
    const auto kind = connectionNamed(connection);
    if (!kind)
        return error("no connection \"" + std::string(connection) + "\" (cable, 2.4g, 4k-a, 4k-b, ble)");
    if (*kind == Link::Cable) {
        mouse_.plugCable(plugged);
    } else if (*kind == Link::Bluetooth) {
        mouse_.setBluetooth(plugged);
    } else {
        // A negative id means there is no such receiver. Plugging adds one only in that case;
        // otherwise the receiver found is plugged under its existing id, so repeated plugging does
        // not pile up new ones.
        const int id = mouse_.firstReceiver(*kind);
        if (id >= 0)
            mouse_.plugReceiver(id, plugged);
        else if (plugged)
            mouse_.addReceiver(*kind);
        else
            return error("no " + std::string(connection) + " receiver to unplug");
    }
    return "ok";
}

std::string SimControl::fault(std::string_view name, std::string_view setting)
{
    // At most one of the two succeeds, as "on" and "off" are not numbers; the branches below rely
    // on that.
    const auto on = onOff(setting);
    const auto count = number(setting, 0, 1000000);
    if (!on && !count)
        return error("fault takes on, off or a number");
    // For a plain switch a number counts as on when it is above 0: "silent 3" is on, "silent 0" is
    // off.
    const bool enable = on ? *on : *count > 0;
    // Works on a copy in which one field changes, so the other faults keep their settings. An
    // unknown name returns before the copy is handed back.
    SimFaults f = mouse_.faults();
    // The last three faults hold a number rather than a switch. "fail-writes 3" stores 3, "on"
    // stores -1 and "off" 0. "unplug-mid-write" uses -1 for off, because 0 is a usable count
    // there: no write is let through first; "on" stores 1.
    if (name == "drop-acks")
        f.dropAcks = enable;
    else if (name == "refuse-acks")
        f.refuseAcks = enable;
    else if (name == "no-answers")
        f.noAnswers = enable;
    else if (name == "silent")
        f.silent = enable;
    else if (name == "short-reads")
        f.shortReads = enable;
    else if (name == "fail-writes")
        f.failWrites = count ? static_cast<int>(*count) : (enable ? -1 : 0);
    else if (name == "late-answers")
        f.answerDelay = count ? Milliseconds{*count} : (enable ? kDefaultAnswerDelay : Milliseconds{0});
    else if (name == "unplug-mid-write")
        f.unplugAfter = count ? static_cast<int>(*count) : (enable ? 1 : -1);
    else
        return error("no fault \"" + std::string(name) + "\"; " + std::string(kFaults));
    mouse_.setFaults(f);
    return "ok";
}

} // namespace kestrova
