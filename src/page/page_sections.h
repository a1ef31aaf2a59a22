#pragma once
// Which parts of the device page show: the lighting sub-sections by lighting mode, the polling
// and debounce headers by connection, the sections the headers expand and collapse, and the
// settings column's scroll to its end after a lower section opens.

#include <optional>
#include <string_view>
#include <vector>

#include "common/message_target.h"
#include "protocol/connection_mode.h"

namespace kestrova {

inline constexpr std::string_view kSettingsColumn = "ms_5_ver_setting";
// Long enough for the column to lay the opened section out before it is scrolled.
inline constexpr unsigned kSettingsScrollDelayMs = 10;

enum class ControlStep {
    Uncheck, // clear a check box without its notification
    Show,
    Hide,
    Enable,
    Disable,
};

struct ControlChange {
    std::string_view name;
    ControlStep step = ControlStep::Show;

    friend bool operator==(const ControlChange&, const ControlChange&) = default;
};

// The connections the page's sections depend on.
struct PageConnections {
    bool cable = false; // the cable device is open (wiredState 1)
    bool receiver24 = false;
    bool receiver4kA = false;
    bool receiver4kB = false;
    bool ble = false;

    static PageConnections from(const ConnectionMode& mode);
};

// UpdateLightingSections: brightness, breathing speed and colour, each shown or hidden.
std::vector<ControlChange> lightingSections(int lightMode);

// UpdateModeVisibility after its lighting step. With the cable or a receiver, the polling header
// shows collapsed and the debounce header shows; with Bluetooth alone both headers and their
// sections go, since neither setting reaches the mouse that way; with nothing connected nothing
// changes.
std::vector<ControlChange> modeVisibility(const PageConnections& connections);

// The polling section "ms_5_check_prate" opens: the four rates for the cable and the 2.4 GHz
// receiver, the seven high-speed rates for a 4 kHz receiver, none otherwise.
std::optional<std::string_view> pollingSection(const PageConnections& connections);

// A section header's CheckClick: the section it shows or hides, and whether the settings
// column then scrolls (only when a lower section opens).
struct SectionToggle {
    bool handled = false;
    std::optional<ControlChange> section;
    bool scroll = false;
};
SectionToggle sectionToggle(std::string_view sender, bool checked, const PageConnections& connections);
// Every header that opens and closes a section, the polling header included.
std::vector<std::string_view> sectionHeaders();
// Every section those headers open, both polling sections included.
std::vector<std::string_view> sectionBodies();

// TimerId::SettingsScroll: started by a toggle that scrolls, restarted rather than stacked.
class SettingsScroll {
public:
    explicit SettingsScroll(MessageTarget& target) : target_(target) {}
    void start();
    // True for TimerId::SettingsScroll, which is killed: scroll kSettingsColumn to its end now.
    bool onTimer(TimerId id);

private:
    MessageTarget& target_;
};

} // namespace kestrova
