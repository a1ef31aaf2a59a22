/*
 * Parses JSON text by recursive descent and gives forgiving access to the result. Reader keeps one
 * cursor, at_, that only moves forward: value looks at the next character and hands over to the
 * method for that kind, and object and array call value again for what they hold. A failure is
 * passed up as an empty optional, so parseJson gives a whole document or nothing. The accessors of
 * JsonValue answer a wrong kind or a missing member with an empty or zero value.
 */
#include "support/json_value.h"

#include <cstdlib>

namespace kestrova::test {

namespace {

// Returned by reference for whatever is not found, so lookups can be chained: state["a"]["b"] is
// simply null when a is missing.
const JsonValue kEmpty{};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<JsonValue> document()
    {
        std::optional<JsonValue> v = value();
        skipBlanks();
        // Text left over after the value makes the document invalid: "1 2" gives nothing.
        return v && at_ == text_.size() ? v : std::nullopt;
    }

private:
    std::optional<JsonValue> value()
    {
        skipBlanks();
        if (at_ >= text_.size())
            return std::nullopt;
        const char c = text_[at_];
        if (c == '{')
            return object();
        if (c == '[')
            return array();
        if (c == '"') {
            std::optional<std::string> s = string();
            return s ? std::optional(JsonValue{std::move(*s)}) : std::nullopt;
        }
        if (word("true"))
            return JsonValue{true};
        if (word("false"))
            return JsonValue{false};
        if (word("null"))
            return JsonValue{nullptr};
        // Whatever is left is tried as a number and fails there if it is none, which also turns
        // down the ] in [1,].
        return number();
    }

    std::optional<JsonValue> object()
    {
        auto members = std::make_shared<JsonObject>();
        ++at_;
        if (take('}'))
            return JsonValue{members};
        do {
            skipBlanks();
            // After a comma another name must follow, so {"a":1,} fails here.
            std::optional<std::string> name = string();
            if (!name || !take(':'))
                return std::nullopt;
            std::optional<JsonValue> v = value();
            if (!v)
                return std::nullopt;
            (*members)[std::move(*name)] = std::move(*v);
        } while (take(','));
        return take('}') ? std::optional(JsonValue{members}) : std::nullopt;
    }

    std::optional<JsonValue> array()
    {
        auto elements = std::make_shared<JsonArray>();
        ++at_;
        if (take(']'))
            return JsonValue{elements};
        do {
            std::optional<JsonValue> v = value();
            if (!v)
                return std::nullopt;
            elements->push_back(std::move(*v));
        } while (take(','));
        return take(']') ? std::optional(JsonValue{elements}) : std::nullopt;
    }

    // Escapes other than \" and \\ stand for one character below 0x80 here, which is all the
    // state line writes.
    std::optional<std::string> string()
    {
        if (!take('"'))
            return std::nullopt;
        std::string s;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            // An escaped quote is consumed here, so it does not end the loop.
            if (c == '\\' && at_ < text_.size()) {
                c = text_[at_++];
                if (c == 'u' && at_ + 4 <= text_.size()) {
                    c = static_cast<char>(std::strtol(std::string(text_.substr(at_, 4)).c_str(), nullptr, 16));
                    at_ += 4;
                }
            }
            s += c;
        }
        return take('"') ? std::optional(std::move(s)) : std::nullopt;
    }

    std::optional<JsonValue> number()
    {
        // strtod needs a terminated string, which a view into the text is not; the limit of 40
        // avoids copying the whole rest for each number.
        const std::string rest(text_.substr(at_, 40));
        char* end = nullptr;
        const double n = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str())
            return std::nullopt;
        // The cursor moves by what strtod used: in "12,3" it moves 2 and stops on the comma.
        at_ += static_cast<std::size_t>(end - rest.c_str());
        return JsonValue{n};
    }

    bool word(std::string_view w)
    {
        // The cursor moves only on a match, so value can try the next word from the same place.
        if (text_.substr(at_, w.size()) != w)
            return false;
        at_ += w.size();
        return true;
    }
    bool take(char c)
    {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void skipBlanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r'))
            ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

const JsonValue& JsonValue::operator[](std::string_view name) const
{
    // The result points into the shared container, so it is valid only while some JsonValue still
    // holds that container.
    if (const auto* members = std::get_if<std::shared_ptr<JsonObject>>(&data)) {
        if (const auto found = (*members)->find(name); found != (*members)->end())
            return found->second;
    }
    return kEmpty;
}

const JsonValue& JsonValue::operator[](std::size_t index) const
{
    if (const auto* elements = std::get_if<std::shared_ptr<JsonArray>>(&data); elements && index < (*elements)->size())
        return (**elements)[index];
    return kEmpty;
}

std::size_t JsonValue::size() const
{
    if (const auto* elements = std::get_if<std::shared_ptr<JsonArray>>(&data))
        return (*elements)->size();
    if (const auto* members = std::get_if<std::shared_ptr<JsonObject>>(&data))
        return (*members)->size();
    return 0;
}

long long JsonValue::integer() const
{
    const auto* n = std::get_if<double>(&data);
    // The cast drops the fraction: 3.9 gives 3 and -3.9 gives -3.
    return n ? static_cast<long long>(*n) : 0;
}

bool JsonValue::boolean() const
{
    const auto* b = std::get_if<bool>(&data);
    return b && *b;
}

std::string JsonValue::text() const
{
    const auto* s = std::get_if<std::string>(&data);
    return s ? *s : std::string();
}

std::optional<JsonValue> parseJson(std::string_view text) { return Reader(text).document(); }

} // namespace kestrova::test
