#include "shell/ini_document.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kestrova {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

} // namespace

IniDocument IniDocument::parse(std::string_view text)
{
    IniDocument doc;
    // A byte order mark is dropped; the file is written back without one.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    if (text.empty())
        return doc;
    const std::size_t firstBreak = text.find('\n');
    if (firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r')
        doc.lineBreak_ = "\r\n";
    doc.finalBreak_ = text.back() == '\n';

    std::string section;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        start = end + 1;

        Line line;
        line.text = std::string(raw);
        const std::string_view content = trim(raw);
        if (content.starts_with('[') && content.find(']') != std::string_view::npos) {
            section = std::string(trim(content.substr(1, content.find(']') - 1)));
            line.header = true;
        } else if (!content.starts_with(';') && !content.starts_with('#')) {
            const std::size_t eq = content.find('=');
            if (eq != std::string_view::npos && !trim(content.substr(0, eq)).empty()) {
                line.key = std::string(trim(content.substr(0, eq)));
                line.value = std::string(trim(content.substr(eq + 1)));
            }
        }
        line.section = section;
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

const IniDocument::Line* IniDocument::find(std::string_view section, std::string_view key) const
{
    for (const Line& line : lines_)
        if (!line.key.empty() && sameName(line.section, section) && sameName(line.key, key))
            return &line;
    return nullptr;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    if (const Line* line = find(section, key))
        return line->value;
    return std::nullopt;
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    finalBreak_ = true;
    if (const Line* found = find(section, key)) {
        Line& line = lines_[static_cast<std::size_t>(found - lines_.data())];
        line.text = line.key + "=" + std::string(value);
        line.value = std::string(value);
        return;
    }
    Line added;
    added.section = std::string(section);
    added.key = std::string(key);
    added.value = std::string(value);
    added.text = added.key + "=" + added.value;

    const auto header = std::ranges::find_if(
        lines_, [&](const Line& line) { return line.header && sameName(line.section, section); });
    if (header == lines_.end()) {
        if (!lines_.empty() && !trim(lines_.back().text).empty())
            lines_.push_back(Line{});
        Line head;
        head.text = "[" + std::string(section) + "]";
        head.section = std::string(section);
        head.header = true;
        lines_.push_back(std::move(head));
        lines_.push_back(std::move(added));
        return;
    }
    // After the section's last non-blank line, so that a blank line before the next section stays.
    auto insertAt = header + 1;
    for (auto it = header + 1; it != lines_.end() && !it->header; ++it)
        if (!trim(it->text).empty())
            insertAt = it + 1;
    added.section = header->section;
    lines_.insert(insertAt, std::move(added));
}

std::string IniDocument::text() const
{
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].text;
        if (i + 1 < lines_.size() || finalBreak_)
            out += lineBreak_;
    }
    return out;
}

int readIniInt(const IniDocument& document, std::string_view section, std::string_view key, int defaultValue)
{
    const std::optional<std::string> text = document.value(section, key);
    if (!text || text->empty())
        return defaultValue;
    std::string_view digits = *text;
    bool negative = false;
    if (digits.starts_with('-') || digits.starts_with('+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.starts_with('-'))
        return 0;
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc{} || end == digits.data())
        return 0;
    const long long v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(v);
}

} // namespace kestrova
