#pragma once
// The words of the desktop notifications and of the tray tooltip, in the current language.

#include <string>

#include "common/text_lookup.h"
#include "shell/desktop_alerts.h"

namespace kestrova {

struct NotificationText {
    std::u16string summary;
    std::u16string body;
    bool urgent = false;
    bool operator==(const NotificationText&) const = default;
};

NotificationText alertText(const Alert& alert, TextLookup& texts);

// The product name, then the connections that are up and the battery ("2.4 GHz receiver -
// Battery: 40 %") with, when given and a level is shown, the time left on a line of its own
// ("About 9 to 12 hours left"), and, when given, when the settings were last verified; or that no
// mouse is connected.
std::u16string trayToolTip(const DesktopMouseStatus& status, TextLookup& texts, std::u16string_view verifiedLine = {},
                           std::u16string_view timeLeft = {});

} // namespace kestrova
