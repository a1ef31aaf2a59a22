#pragma once
// What an apply or a read-back really did, as values: which settings groups reached the mouse,
// which did not and why, and which read-back blocks answered. The command-line tool, the window
// and the session service all read these same values and turn them into their own messages.

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

// The fate of one report.
enum class Delivery : std::uint8_t {
    Sent,
    // The connection in use cannot set this setting (the polling rate over Bluetooth, which the
    // link itself decides). A group the mouse is known to hold already counts as sent.
    NotCarried,
    NotConnected,        // no connection to the mouse is up
    CannotWriteSettings, // the only connections up take no settings (a 4 kHz receiver)
    NotAcknowledged,     // the report went out but the mouse never confirmed it
    WriteFailed,         // the transfer itself failed on every attempt
    DeviceGone,          // the connection went away during the write
};

// A transport write's outcome; true only when the report reached the mouse.
struct WriteResult {
    Delivery delivery = Delivery::Sent;
    explicit operator bool() const { return delivery == Delivery::Sent; }
    friend bool operator==(const WriteResult&, const WriteResult&) = default;
};

enum class SettingsGroup : std::uint8_t { Prologue, Dpi, Lighting, Polling, Buttons, Macro };

struct GroupDelivery {
    SettingsGroup group = SettingsGroup::Prologue;
    int button = -1; // the button slot of a macro, else -1
    Delivery delivery = Delivery::Sent;
    // False for a group that was never tried because an earlier one failed; delivery then holds
    // the reason that stopped the apply.
    bool attempted = true;
    friend bool operator==(const GroupDelivery&, const GroupDelivery&) = default;
};

struct ApplyResult {
    std::vector<GroupDelivery> sent;    // reached the mouse, or the mouse is known to hold them
    std::vector<GroupDelivery> notSent; // with the reason

    bool reachedMouse() const { return notSent.empty(); }
    // Why the apply fell short: the reason that stopped it, or, when every group that could go
    // went, NotCarried for a setting the connection cannot set.
    std::optional<Delivery> failure() const
    {
        std::optional<Delivery> found;
        for (const GroupDelivery& g : notSent) {
            if (g.delivery != Delivery::NotCarried)
                return g.delivery;
            found = g.delivery;
        }
        return found;
    }
    bool wasSent(SettingsGroup group, int button = -1) const
    {
        for (const GroupDelivery& g : sent)
            if (g.group == group && g.button == button)
                return true;
        return false;
    }
};

enum class ReadGroup : std::uint8_t { Polling, Dpi, Lighting };

struct ReadBackResult {
    std::vector<ReadGroup> read;
    // The blocks that did not come back; after the first block that did not answer, the others
    // are not asked for and are listed here too.
    std::vector<ReadGroup> unanswered;
    // Over Bluetooth the job only sends the request; the answer comes as a notification, which
    // gives the final result.
    bool awaitingNotification = false;
    // Why the blocks went unanswered when it was not the mouse's silence.
    std::optional<Delivery> reason;

    bool complete() const { return unanswered.empty() && !awaitingNotification; }
};

} // namespace kestrova
