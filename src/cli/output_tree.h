#pragma once
// What a show command prints, built once and rendered either as JSON or as indented text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestrova::cli {

class OutputTree {
public:
    using Members = std::vector<std::pair<std::string, OutputTree>>;
    using Items = std::vector<OutputTree>;

    OutputTree() : value_(Members{}) {}
    OutputTree(std::int64_t v) : value_(v) {}
    OutputTree(int v) : value_(static_cast<std::int64_t>(v)) {}
    OutputTree(unsigned v) : value_(static_cast<std::int64_t>(v)) {}
    OutputTree(bool v) : value_(v) {}
    OutputTree(std::string v) : value_(std::move(v)) {}
    OutputTree(const char* v) : value_(std::string(v)) {}
    OutputTree(std::nullptr_t) : value_(nullptr) {}
    static OutputTree list() { return OutputTree(Items{}); }

    // Object members keep their order.
    OutputTree& add(std::string key, OutputTree value);
    // List items.
    OutputTree& push(OutputTree value);

    std::string json(int indent = 0) const;
    std::string text(int indent = 0) const;

private:
    explicit OutputTree(Items items) : value_(std::move(items)) {}
    bool scalar() const;
    std::string scalarText() const;
    std::string inlineText() const;

    std::variant<Members, Items, std::int64_t, bool, std::string, std::nullptr_t> value_;
};

// Quotes and escapes a string for JSON.
std::string jsonString(const std::string& s);
// Makes control characters visible, so a name read from a file cannot drive the terminal.
std::string printable(const std::string& s);

} // namespace kestrova::cli
