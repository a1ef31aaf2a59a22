#pragma once
// A small INI document: sections of "key=value" lines, read and changed in place so that a
// rewrite keeps every line it did not touch (other sections, comments, the order of keys).
// Section and key names compare without regard to ASCII case; the first of duplicates wins.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

class IniDocument {
public:
    IniDocument() = default;
    // Any text is accepted; lines that are neither a section header nor "key=value" are kept
    // as they are and otherwise ignored.
    static IniDocument parse(std::string_view text);

    // The value with surrounding blanks removed; nothing when the section or key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Replaces the key's line, or adds the key at the end of its section (and the section at
    // the end of the document) when it is missing.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;

private:
    struct Line {
        std::string text; // without its line break
        std::string section; // the section it belongs to (a header: its own name)
        bool header = false;
        std::string key; // empty unless the line is "key=value"
        std::string value;
    };

    const Line* find(std::string_view section, std::string_view key) const;

    std::vector<Line> lines_;
    std::string lineBreak_ = "\n";
    bool finalBreak_ = true;
};

// An integer the way the settings have always been read: the default when the key is missing
// or empty; otherwise the leading decimal number with an optional sign (blanks before it are
// skipped), 0 when there is none or it does not fit an int.
int readIniInt(const IniDocument& document, std::string_view section, std::string_view key, int defaultValue);

} // namespace kestrova
