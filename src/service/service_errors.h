#pragma once
// The named errors of the service's methods, and how an apply or read-back result maps to them:
// a method either succeeds with what it did or fails with one of these, never a success that
// carries a failure.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/job_results.h"

namespace kestrova::service {

enum class ServiceError {
    NotConnected,       // no connection to the mouse is up
    ReadOnlyConnection, // the connections up take no settings (a 4 kHz receiver)
    NotAcknowledged,    // the mouse did not confirm a write
    WriteFailed,        // a write failed on every attempt
    DeviceGone,         // the mouse went away during the job
    NotSettableOverConnection, // a setting the connection in use cannot carry (polling over Bluetooth)
    NoAnswer,           // the mouse did not answer the read-back
    NoSuchProfile,
    NoSuchMacro,
    BadFile,            // a path that is not a readable (or writable) file of the right kind
    Busy,               // a dialog of the window holds the stores; try again when it closes
    InvalidArgument,    // a value out of range or of the wrong form
    Failed,             // a file could not be written, for instance
    NoSuchButton,       // a button slot outside 1 to 18
    NoSuchFunction,     // a button function of no known name, or a shortcut that names no keys
    BreaksRules,        // the change would break a rule every profile keeps (the last left click)
};

// "org.kestrova.Kestrova1.Error.NotConnected" and so on.
std::string errorName(ServiceError error);
// The error of a full name; nothing for a name that is not one of ours.
std::optional<ServiceError> errorOfName(std::string_view name);

// The error that stands for a group that did not reach the mouse.
ServiceError errorOfDelivery(Delivery delivery);

struct Failure {
    ServiceError error;
    std::string message;
};

} // namespace kestrova::service
