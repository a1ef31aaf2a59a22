#pragma once
// The current language's texts, looked up by key ("assign_macro_text"). The window side answers
// from the loaded language file; the core only composes texts through this port.

#include <string>
#include <string_view>

namespace kestrova {

class TextLookup {
public:
    virtual ~TextLookup() = default;
    // The text of key in the current language; empty when the language file lacks the key.
    virtual std::u16string text(std::string_view key) = 0;

protected:
    TextLookup() = default;
    TextLookup(const TextLookup&) = default;
    TextLookup& operator=(const TextLookup&) = default;
};

} // namespace kestrova
