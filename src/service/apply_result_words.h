#pragma once
// An apply's result as the service sends it: each group as (group, button, delivery, attempted)
// in words, so that a client (kestrova-ctl, a script) gets back exactly what the core reported.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/job_results.h"

namespace kestrova::service {

struct GroupWords {
    std::string group;    // "start", "dpi", "lighting", "polling", "buttons", "macro"
    int button = -1;      // the button slot of a macro (0-based), else -1
    std::string delivery; // "sent", "not-carried", "not-connected", "read-only", ...
    bool attempted = true;
    bool operator==(const GroupWords&) const = default;
};

std::string_view groupWord(SettingsGroup group);
std::string_view deliveryWord(Delivery delivery);

std::vector<GroupWords> toWords(const std::vector<GroupDelivery>& groups);
// Nothing when a word is not one of ours (a newer program may add words: the client then says
// it cannot read the answer rather than guess).
std::optional<std::vector<GroupDelivery>> fromWords(const std::vector<GroupWords>& words);

// The read-back groups in words: "polling", "dpi", "lighting".
std::string_view readGroupWord(ReadGroup group);
std::optional<ReadGroup> readGroupOfWord(std::string_view word);

} // namespace kestrova::service
