/*
 * Holds a command's output as a tree of objects, lists and scalars, and renders it as JSON or as
 * indented text. A tree is first filled through add and push, then rendered by calls that recurse
 * into child trees and leave the tree unchanged. Both renderings take the spelling of numbers,
 * booleans and null from scalarText, but they escape strings differently: JSON goes through
 * jsonString, text through printable. In text, a record inside a list is put on one line by
 * inlineText, which turns to JSON for deeper values.
 */
#include "cli/output_tree.h"

#include <cstdio>

namespace kestrova::cli {

// Works only on an object, which is what a default-built tree is; on another kind std::get throws
// std::bad_variant_access. Keys are not checked for duplicates, so adding one twice prints it
// twice.
OutputTree& OutputTree::add(std::string key, OutputTree value)
{
    std::get<Members>(value_).emplace_back(std::move(key), std::move(value));
    return *this;
}

// Needs a tree made by list(), since a default-built one is an object and makes std::get throw.
OutputTree& OutputTree::push(OutputTree value)
{
    std::get<Items>(value_).push_back(std::move(value));
    return *this;
}

bool OutputTree::scalar() const
{
    return !std::holds_alternative<Members>(value_) && !std::holds_alternative<Items>(value_);
}

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    // Reading the bytes as unsigned keeps UTF-8 bytes from 0x80 up out of the control range below,
    // so they pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string printable(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string OutputTree::scalarText() const
{
    if (auto i = std::get_if<std::int64_t>(&value_))
        return std::to_string(*i);
    if (auto b = std::get_if<bool>(&value_))
        return *b ? "true" : "false";
    if (std::holds_alternative<std::nullptr_t>(value_))
        return "null";
    // Only a string is left here; an object or list would throw, so callers check scalar() first.
    return std::get<std::string>(value_);
}

// The opening bracket is not indented, because the caller has already placed it after a key or a
// pad. At indent 2, members stand at column 4 and the closing brace at column 2.
std::string OutputTree::json(int indent) const
{
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    const std::string end(static_cast<std::size_t>(indent), ' ');
    if (auto members = std::get_if<Members>(&value_)) {
        if (members->empty())
            return "{}";
        std::string out = "{\n";
        for (std::size_t i = 0; i < members->size(); ++i) {
            out += pad + jsonString((*members)[i].first) + ": " + (*members)[i].second.json(indent + 2);
            out += i + 1 < members->size() ? ",\n" : "\n";
        }
        return out + end + "}";
    }
    if (auto items = std::get_if<Items>(&value_)) {
        if (items->empty())
            return "[]";
        // A list of scalars stays on one line, as in [1, 2, 3]; a single object or list among the
        // items puts each item on its own line.
        bool flat = true;
        for (const auto& item : *items)
            flat = flat && item.scalar();
        std::string out = flat ? "[" : "[\n";
        for (std::size_t i = 0; i < items->size(); ++i) {
            out += flat ? (*items)[i].json(indent) : pad + (*items)[i].json(indent + 2);
            if (i + 1 < items->size())
                out += flat ? ", " : ",\n";
        }
        return out + (flat ? "]" : "\n" + end + "]");
    }
    if (auto s = std::get_if<std::string>(&value_))
        return jsonString(*s);
    return scalarText();
}

// A record of scalars on one line ("stage: 1, dpi: 800"); deeper values fall back to JSON.
std::string OutputTree::inlineText() const
{
    auto members = std::get_if<Members>(&value_);
    if (!members)
        return scalar() ? printable(scalarText()) : json();
    std::string out;
    for (const auto& [key, value] : *members) {
        if (!out.empty())
            out += ", ";
        out += key + ": " + (value.scalar() ? printable(value.scalarText()) : value.json());
    }
    return out;
}

// Unlike json(), the text ends with its own newline wherever something is printed.
std::string OutputTree::text(int indent) const
{
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    std::string out;
    if (auto members = std::get_if<Members>(&value_)) {
        for (const auto& [key, value] : *members) {
            if (value.scalar())
                out += pad + key + ": " + printable(value.scalarText()) + "\n";
            else if (auto items = std::get_if<Items>(&value.value_); items && !items->empty() && items->front().scalar())
                out += pad + key + ": " + value.text(0);
            else
                out += pad + key + ":\n" + value.text(indent + 2);
        }
        return out;
    }
    if (auto items = std::get_if<Items>(&value_)) {
        bool flat = true;
        for (const auto& item : *items)
            flat = flat && item.scalar();
        if (flat) {
            for (std::size_t i = 0; i < items->size(); ++i)
                out += (i ? " " : "") + printable((*items)[i].scalarText());
            return out + "\n";
        }
        for (const auto& item : *items)
            out += pad + "- " + item.inlineText() + "\n";
        return out;
    }
    return pad + printable(scalarText()) + "\n";
}

} // namespace kestrova::cli
