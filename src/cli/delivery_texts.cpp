/*
 * Gives each Delivery that kept a setting from the mouse its exit code and the words for it, so
 * that messages and exit codes agree.
 */
#include "cli/delivery_texts.h"

#include "cli/commands.h"

namespace kestrova::cli {

FailureKind failureKind(Delivery d)
{
    switch (d) {
    // Sent is no failure and has no reason of its own, so it falls through to the general result
    // below, as would a value outside the enum.
    case Delivery::Sent: break;
    case Delivery::NotCarried:
        return {kExitNotCarried, "cannot be set over Bluetooth; connect the cable or the 2.4 GHz receiver to set it"};
    case Delivery::NotConnected: return {kExitNoMouse, "no mouse is connected"};
    case Delivery::CannotWriteSettings:
        return {kExitReadOnly, "a 4 kHz receiver cannot change settings; connect the cable or the 2.4 GHz receiver"};
    case Delivery::NotAcknowledged: return {kExitNotAcknowledged, "the mouse did not confirm the write"};
    case Delivery::WriteFailed: return {kExitWriteFailed, "the write failed on every attempt"};
    case Delivery::DeviceGone: return {kExitDeviceGone, "the mouse was disconnected during the write"};
    }
    return {kExitFailure, "unknown"};
}

} // namespace kestrova::cli
