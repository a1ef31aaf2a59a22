/*
 * Translates service errors to full bus error names and back through one table, and picks the
 * service error for a group's delivery result. The service side needs the first direction, the
 * client the second.
 */
#include "service/service_errors.h"

#include <array>
#include <utility>

#include "service/service_names.h"

namespace kestrova::service {

namespace {

// Searched in both directions, so each error and each name may appear only once.
constexpr auto kNames = std::to_array<std::pair<ServiceError, std::string_view>>({
    {ServiceError::NotConnected, "NotConnected"},
    {ServiceError::ReadOnlyConnection, "ReadOnlyConnection"},
    {ServiceError::NotAcknowledged, "NotAcknowledged"},
    {ServiceError::WriteFailed, "WriteFailed"},
    {ServiceError::DeviceGone, "DeviceGone"},
    {ServiceError::NotSettableOverConnection, "NotSettableOverConnection"},
    {ServiceError::NoAnswer, "NoAnswer"},
    {ServiceError::NoSuchProfile, "NoSuchProfile"},
    {ServiceError::NoSuchMacro, "NoSuchMacro"},
    {ServiceError::BadFile, "BadFile"},
    {ServiceError::Busy, "Busy"},
    {ServiceError::InvalidArgument, "InvalidArgument"},
    {ServiceError::Failed, "Failed"},
    {ServiceError::NoSuchButton, "NoSuchButton"},
    {ServiceError::NoSuchFunction, "NoSuchFunction"},
    {ServiceError::BreaksRules, "BreaksRules"},
});

} // namespace

std::string errorName(ServiceError error)
{
    for (const auto& [e, name] : kNames)
        if (e == error)
            return std::string(kErrorPrefix) + std::string(name);
    // An error without a row still gets a valid name.
    return std::string(kErrorPrefix) + "Failed";
}

std::optional<ServiceError> errorOfName(std::string_view name)
{
    // For a name shorter than the 29-character prefix, substr returns what there is, so the
    // comparison fails without throwing. The bus's own org.freedesktop.DBus.Error.NoReply stops
    // here and gives nothing.
    if (name.substr(0, kErrorPrefix.size()) != kErrorPrefix)
        return std::nullopt;
    const std::string_view shortName = name.substr(kErrorPrefix.size());
    for (const auto& [e, n] : kNames)
        if (n == shortName)
            return e;
    return std::nullopt;
}

ServiceError errorOfDelivery(Delivery delivery)
{
    switch (delivery) {
    case Delivery::NotConnected: return ServiceError::NotConnected;
    case Delivery::CannotWriteSettings: return ServiceError::ReadOnlyConnection;
    case Delivery::NotAcknowledged: return ServiceError::NotAcknowledged;
    case Delivery::WriteFailed: return ServiceError::WriteFailed;
    case Delivery::DeviceGone: return ServiceError::DeviceGone;
    case Delivery::NotCarried: return ServiceError::NotSettableOverConnection;
    // Sent is no failure and has no error of its own; it ends in the general Failed below.
    case Delivery::Sent: break;
    }
    return ServiceError::Failed;
}

} // namespace kestrova::service
