/*
 * Translates delivery results between enum values and the words sent to clients. Each enum has one
 * table that is searched from the front, and the group and delivery tables serve both directions,
 * so an entry added there can be written and read back at once. Changing a word changes what
 * clients must understand.
 */
#include "service/apply_result_words.h"

#include <array>
#include <utility>

namespace kestrova::service {

namespace {

constexpr auto kGroups = std::to_array<std::pair<SettingsGroup, std::string_view>>({
    {SettingsGroup::Prologue, "start"},
    {SettingsGroup::Dpi, "dpi"},
    {SettingsGroup::Lighting, "lighting"},
    {SettingsGroup::Polling, "polling"},
    {SettingsGroup::Buttons, "buttons"},
    {SettingsGroup::Macro, "macro"},
});

// The words do not always follow the enum's name: CannotWriteSettings travels as "read-only".
constexpr auto kDeliveries = std::to_array<std::pair<Delivery, std::string_view>>({
    {Delivery::Sent, "sent"},
    {Delivery::NotCarried, "not-carried"},
    {Delivery::NotConnected, "not-connected"},
    {Delivery::CannotWriteSettings, "read-only"},
    {Delivery::NotAcknowledged, "not-acknowledged"},
    {Delivery::WriteFailed, "write-failed"},
    {Delivery::DeviceGone, "device-gone"},
});

constexpr auto kReadGroups = std::to_array<std::pair<ReadGroup, std::string_view>>({
    {ReadGroup::Polling, "polling"},
    {ReadGroup::Dpi, "dpi"},
    {ReadGroup::Lighting, "lighting"},
});

// A key missing from the table becomes "?". No table holds that word, so fromWords refuses a list
// containing it as a group or delivery.
template <class Table, class Key>
std::string_view wordOf(const Table& table, Key key)
{
    for (const auto& [k, word] : table)
        if (k == key)
            return word;
    return "?";
}

// The result type follows the table, so kGroups yields an optional SettingsGroup. The match is
// exact, including case: "DPI" finds nothing.
template <class Table>
auto keyOf(const Table& table, std::string_view word) -> std::optional<typename Table::value_type::first_type>
{
    for (const auto& [k, w] : table)
        if (w == word)
            return k;
    return std::nullopt;
}

} // namespace

std::string_view groupWord(SettingsGroup group) { return wordOf(kGroups, group); }
std::string_view deliveryWord(Delivery delivery) { return wordOf(kDeliveries, delivery); }
std::string_view readGroupWord(ReadGroup group) { return wordOf(kReadGroups, group); }
std::optional<ReadGroup> readGroupOfWord(std::string_view word) { return keyOf(kReadGroups, word); }

// Keeps the order of the groups and copies button and attempted unchanged.
std::vector<GroupWords> toWords(const std::vector<GroupDelivery>& groups)
{
    std::vector<GroupWords> out;
    out.reserve(groups.size());
    for (const GroupDelivery& g : groups)
        out.push_back({std::string(groupWord(g.group)), g.button, std::string(deliveryWord(g.delivery)), g.attempted});
    return out;
}

std::optional<std::vector<GroupDelivery>> fromWords(const std::vector<GroupWords>& words)
{
    std::vector<GroupDelivery> out;
    out.reserve(words.size());
    for (const GroupWords& w : words) {
        const auto group = keyOf(kGroups, w.group);
        const auto delivery = keyOf(kDeliveries, w.delivery);
        // One unknown word refuses the whole list, so a caller never gets a partial result. An
        // empty list is valid and gives an empty vector, not nullopt.
        if (!group || !delivery)
            return std::nullopt;
        out.push_back({*group, w.button, *delivery, w.attempted});
    }
    return out;
}

} // namespace kestrova::service
