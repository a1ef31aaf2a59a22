#pragma once
// The words of what the settings checks tell the user: the notification after a restore, the
// one after a restore that failed (with its reason), and the "last verified" line of the tray
// tooltip and the window.

#include <optional>
#include <string>
#include <string_view>

#include "common/text_lookup.h"
#include "protocol/job_results.h"
#include "protocol/page_view.h"
#include "shell/alert_texts.h"

namespace kestrova {

NotificationText settingsRestoredText(Link link, TextLookup& texts);
// reason: nothing when the mouse did not answer the read-back.
NotificationText settingsRestoreFailedText(std::optional<Delivery> reason, TextLookup& texts);
// "Settings last verified at <time>".
std::u16string settingsVerifiedLine(std::u16string_view time, TextLookup& texts);

} // namespace kestrova
