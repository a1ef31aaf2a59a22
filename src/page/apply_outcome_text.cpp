/*
 * Turns a failed apply into the text key of its message and holds back repeats. next takes the key
 * from applyFailureTextKey, compares it with the one kept from the call before, and passes it on
 * only when the two differ.
 */
#include "page/apply_outcome_text.h"

namespace kestrova {

std::optional<std::string_view> applyFailureTextKey(const ApplyResult& result)
{
    const std::optional<Delivery> failure = result.failure();
    if (!failure)
        return std::nullopt;
    switch (*failure) {
    case Delivery::Sent:
    case Delivery::NotConnected: return "apply_not_connected_text";
    case Delivery::NotCarried: return "apply_not_carried_text";
    case Delivery::CannotWriteSettings: return "apply_read_only_text";
    case Delivery::NotAcknowledged: return "apply_not_acknowledged_text";
    case Delivery::WriteFailed: return "apply_write_failed_text";
    case Delivery::DeviceGone: return "apply_device_gone_text";
    }
    return "apply_write_failed_text";
}

std::optional<std::string_view> ApplyFailureMessages::next(const ApplyResult& result)
{
    const std::optional<std::string_view> key = applyFailureTextKey(result);
    // A successful apply gives no key, which differs from a kept one and so clears it; the same
    // failure then shows again.
    if (key == shown_)
        return std::nullopt;
    shown_ = key;
    return key;
}

} // namespace kestrova
