/*
 * Builds translated sentences in two lookups: a link or a failure reason is first mapped to a text
 * key, and that key's text is then set into the sentence by filled(). Nothing is stored; the
 * language is whatever the given TextLookup answers with.
 */
#include "shell/settings_check_texts.h"

namespace kestrova {

namespace {

const char* connectionKey(Link link)
{
    switch (link) {
    case Link::Cable: return "connection_cable_text";
    case Link::Receiver24: return "connection_24g_text";
    case Link::Receiver4kA:
    case Link::Receiver4kB: return "connection_4k_text";
    case Link::Bluetooth: return "connection_ble_text";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can still warn when a new Link has no case.
    return "connection_24g_text";
}

const char* reasonKey(std::optional<Delivery> reason)
{
    if (!reason)
        return "restore_reason_no_answer_text";
    switch (*reason) {
    case Delivery::NotConnected: return "restore_reason_not_connected_text";
    case Delivery::CannotWriteSettings: return "restore_reason_read_only_text";
    case Delivery::NotAcknowledged: return "restore_reason_not_acknowledged_text";
    case Delivery::DeviceGone: return "restore_reason_device_gone_text";
    // These three share the general wording, which is also the fallback below.
    case Delivery::Sent:
    case Delivery::NotCarried:
    case Delivery::WriteFailed: return "restore_reason_write_failed_text";
    }
    return "restore_reason_write_failed_text";
}

// The text of `key` with its "%1" replaced; a translation without one gets the value after it.
std::u16string filled(std::string_view key, std::u16string_view value, TextLookup& texts)
{
    std::u16string text = texts.text(key);
    // With "Checked at %1" and "10:42", at is 11 and two characters are replaced, giving "Checked
    // at 10:42". Only the first "%1" is filled, and one inside the value is left as it is.
    const std::size_t at = text.find(u"%1");
    if (at == std::u16string::npos)
        return text + u" " + std::u16string(value);
    return text.replace(at, 2, value);
}

} // namespace

NotificationText settingsRestoredText(Link link, TextLookup& texts)
{
    return {texts.text("mouse_name_text"), filled("settings_restored_text", texts.text(connectionKey(link)), texts), false};
}

NotificationText settingsRestoreFailedText(std::optional<Delivery> reason, TextLookup& texts)
{
    return {texts.text("mouse_name_text"), filled("settings_restore_failed_text", texts.text(reasonKey(reason)), texts),
            false};
}

std::u16string settingsVerifiedLine(std::u16string_view time, TextLookup& texts)
{
    return filled("settings_verified_text", time, texts);
}

} // namespace kestrova
