#include "protocol/job_time_limits.h"

#include <algorithm>

#include "protocol/button_functions.h"
#include "protocol/feature_transport.h"
#include "protocol/query_profile.h"
#include "protocol/settings_reports.h"

namespace kestrova {

namespace {

using namespace transport_timing;

// Scheduling and the listeners' hand-over add a little to the pauses themselves.
constexpr Milliseconds kSlack{2000};

// The Bluetooth fallback: its last attempt starts within its window and takes a pause.
constexpr Milliseconds kBleWriteLimit = kBleWriteWindow + kBleWritePause;
// One report: every receiver attempt unacknowledged, then the Bluetooth fallback.
constexpr Milliseconds kReportLimit =
    std::max(kCableWritePause * kCableWriteAttempts, kReceiverWritePause * kReceiverWriteAttempts + kBleWriteLimit);
// One macro page: every pass of three chunks unacknowledged, then the fallback.
constexpr Milliseconds kMacroPageLimit = std::max(kCableWritePause * 3, kReceiverWritePause * 3 * kReceiverWriteAttempts +
                                                                              kBleWriteLimit);

// One attempt at one block whose request went out: the slowest path's request, acknowledgement
// and read.
constexpr Milliseconds kQueryAttemptLimit =
    std::max({kQueryPause * 3 + kReceiverWritePause, kQueryPause * 2 + Milliseconds{2 * kReceiverReadTimeoutMs}}) +
    Milliseconds{50};
// A request that cannot be sent at all ends the read-back, after every send attempt.
constexpr Milliseconds kUnsentQueryLimit = kQueryPause * 2 + kReceiverWritePause * kQuerySendAttempts;

} // namespace

Milliseconds applyTimeLimit(const ProfileConfig& record)
{
    std::size_t pages = 0;
    for (std::size_t s = 0; s < kButtonCount; ++s)
        if (record.buttons[s].functionCode == kFunctionMacro)
            sendMacroPages(record.buttons[s], macroStartPage[s], [&](std::span<const std::uint8_t>) { ++pages; });
    // The prologue and the four settings groups, then the macro pages.
    return kReportLimit * 5 + kMacroPageLimit * static_cast<long>(pages) + kSlack;
}

Milliseconds readBackTimeLimit()
{
    // Each block: its last attempt starts within the window.
    return (kQueryBlockWindow + kQueryAttemptLimit) * 3 + kUnsentQueryLimit + kSlack;
}

} // namespace kestrova
