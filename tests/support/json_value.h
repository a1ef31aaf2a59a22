#pragma once
// A JSON document read into plain values, for tests that check what a program printed as JSON
// (the virtual mouse's state line) field by field instead of by searching its text.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrova::test {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;

struct JsonValue {
    // Arrays and objects are held by pointer: a value cannot hold its own type directly.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>> data;

    // The member of that name, or an empty value when this is no object or has no such member.
    const JsonValue& operator[](std::string_view name) const;
    // The element at index, or an empty value.
    const JsonValue& operator[](std::size_t index) const;
    std::size_t size() const; // elements of an array, members of an object
    bool isNull() const { return std::holds_alternative<std::nullptr_t>(data); }
    // The number (0 for anything else), the truth value, the text.
    long long integer() const;
    bool boolean() const;
    std::string text() const;
};

// The document, or nothing when text is not one JSON value.
std::optional<JsonValue> parseJson(std::string_view text);

} // namespace kestrova::test
