/*
 * Renders a MouseStatus as one JSON object. JsonWriter appends to a single string and places the
 * commas itself, while the write functions walk one part of the status each and add their members
 * to whatever object is open. They share the writer, so the order of calls is the order of the
 * output, and each open() needs its matching close().
 */
#include "sim/state_json.h"

#include <cstdio>
#include <string>
#include <type_traits>

namespace kestrova {

namespace {

// Writes comma-separated members and elements; the names used here need no escaping, the
// instance keys and texts are escaped.
class JsonWriter {
public:
    // A container is itself a value of its parent, so the comma comes before the bracket; the flag
    // then starts afresh for the contents.
    void open(char bracket)
    {
        separate();
        text_ += bracket;
        first_ = true;
    }
    // After any close the parent holds at least one value, so clearing the flag is right at every
    // depth and no stack is needed. An empty list comes out as [].
    void close(char bracket)
    {
        text_ += bracket;
        first_ = false;
    }
    // Setting first_ again keeps the comma out between the colon and the value. The value's own
    // separate() clears it, so the next key gets its comma: "a":1,"b":2.
    void key(const char* name)
    {
        separate();
        text_ += '"';
        text_ += name;
        text_ += "\":";
        first_ = true;
    }
    void number(long long value)
    {
        separate();
        text_ += std::to_string(value);
    }
    void boolean(bool value)
    {
        separate();
        text_ += value ? "true" : "false";
    }
    void string(const std::string& value)
    {
        separate();
        text_ += '"';
        for (char c : value) {
            if (c == '"' || c == '\\') {
                text_ += '\\';
                text_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                text_ += escaped;
            } else {
                text_ += c;
            }
        }
        text_ += '"';
    }
    // The type of the value picks its JSON form. bool is tested first, as it would otherwise end
    // up as a number; small integers and enums are widened, so a byte of 65 is written as 65 and
    // not as a letter.
    template <typename T>
    void member(const char* name, T value)
    {
        key(name);
        if constexpr (std::is_same_v<T, bool>)
            boolean(value);
        else if constexpr (std::is_convertible_v<T, std::string>)
            string(value);
        else
            number(static_cast<long long>(value));
    }
    void colour(const char* name, const Rgb& c)
    {
        key(name);
        open('[');
        number(c.red);
        number(c.green);
        number(c.blue);
        close(']');
    }
    // Moves the text out, so it is the last call on a writer, after the outermost close().
    std::string take() { return std::move(text_); }

private:
    // Called before a key or value is written; first_ means that no comma is due.
    void separate()
    {
        if (!first_ && !text_.empty())
            text_ += ',';
        first_ = false;
    }

    std::string text_;
    bool first_ = true;
};

// Lists the numbers of the stored pages without their payloads, then one entry for each button
// that plays a macro.
void writeMacros(JsonWriter& w, const DeviceState& s)
{
    w.key("macroPages");
    w.open('[');
    for (const auto& [page, payload] : s.macroPages)
        w.number(page);
    w.close(']');
    // Buttons of type 18 play the macro that starts at their third byte.
    w.key("macros");
    // Buttons of other types are skipped, so an entry's place says nothing about its button and
    // the number is written out, counted from 1: index 3 with third byte 2 gives
    // "button":4,"startPage":2. A macro that cannot be read still gets its entry, with an error in
    // place of repeat and events.
    w.open('[');
    for (std::size_t b = 0; b < kSimButtonCount; ++b) {
        if (s.buttons[b].type != 18)
            continue;
        const MacroReadResult read = readMacro(s.macroPages, s.buttons[b].param2);
        w.open('{');
        w.member("button", b + 1);
        w.member("startPage", s.buttons[b].param2);
        if (read.macro) {
            w.member("repeat", read.macro->repeat);
            w.member("events", read.macro->events.size());
        } else {
            w.member("error", read.error);
        }
        w.close('}');
    }
    w.close(']');
}

// Opens no object of its own, so these members land at the top level beside "powered" and the
// rest.
void writeState(JsonWriter& w, const DeviceState& s)
{
    w.key("stages");
    w.open('[');
    for (const StageSetting& st : s.stages) {
        w.open('{');
        w.member("dpi", st.dpi);
        w.member("enabled", st.enabled);
        w.colour("colour", st.colour);
        w.close('}');
    }
    w.close(']');
    w.member("activeStage", s.activeStage);
    w.key("sensor");
    w.open('{');
    w.member("liftOff", s.sensor.liftOff);
    w.member("ripple", s.sensor.ripple);
    w.member("angleSnap", s.sensor.angleSnap);
    w.member("motionSync", s.sensor.motionSync);
    w.close('}');
    w.key("lighting");
    w.open('{');
    w.member("mode", s.lighting.mode);
    w.member("brightness", s.lighting.brightness);
    w.member("speed", s.lighting.speed);
    w.colour("colour", s.lighting.colour);
    w.close('}');
    w.member("sleepTimer", s.sleepTimer);
    w.member("lightOffTimer", s.lightOffTimer);
    w.member("debounce", s.debounce);
    w.key("polling");
    w.open('{');
    w.member("intervalMs", s.pollingInterval);
    w.member("rate", pollingRateOf(s.pollingInterval));
    w.member("highSpeedOption", s.highSpeedPolling);
    w.close('}');
    w.key("buttons");
    w.open('[');
    // All buttons appear here, each as a bare [type, param1, param2], so the place in the list
    // identifies the button: element 0 is button 1 of "macros".
    for (const ButtonTriple& b : s.buttons) {
        w.open('[');
        w.number(b.type);
        w.number(b.param1);
        w.number(b.param2);
        w.close(']');
    }
    w.close(']');
    writeMacros(w, s);
    w.key("battery");
    w.open('{');
    w.member("level", s.batteryLevel);
    w.member("charging", s.charging);
    w.close('}');
}

void writeConnections(JsonWriter& w, const MouseStatus& status)
{
    w.key("connections");
    w.open('{');
    w.member("cable", status.cablePlugged);
    w.member("ble", status.bluetoothUp);
    w.key("receivers");
    w.open('[');
    for (const ReceiverInfo& r : status.receivers) {
        w.open('{');
        w.member("id", r.id);
        // The explicit std::string sends the name to the text branch of member().
        w.member("kind", std::string(linkName(r.kind)));
        w.member("key", r.instanceKey);
        w.member("plugged", r.plugged);
        w.member("linked", r.linked);
        w.close('}');
    }
    w.close(']');
    w.close('}');
}

void writeFaults(JsonWriter& w, const SimFaults& f)
{
    w.key("faults");
    w.open('{');
    w.member("dropAcks", f.dropAcks);
    w.member("refuseAcks", f.refuseAcks);
    w.member("failWrites", f.failWrites);
    w.member("answerDelayMs", f.answerDelay.count());
    w.member("noAnswers", f.noAnswers);
    w.member("silent", f.silent);
    w.member("unplugAfter", f.unplugAfter);
    w.member("shortReads", f.shortReads);
    w.close('}');
}

} // namespace

std::string mouseStatusJson(const MouseStatus& status)
{
    JsonWriter w;
    w.open('{');
    writeState(w, status.state);
    w.member("powered", status.powered);
    // count() drops the unit, which the name keeps: 2000 ms is written as 2000.
    w.member("batteryIntervalMs", status.batteryInterval.count());
    w.member("ackDelayMs", status.ackDelay.count());
    writeConnections(w, status);
    writeFaults(w, status.faults);
    w.key("reports");
    w.open('{');
    w.member("accepted", status.accepted);
    w.member("refused", status.refused);
    w.member("lost", status.lost);
    w.close('}');
    w.close('}');
    return w.take();
}

} // namespace kestrova
