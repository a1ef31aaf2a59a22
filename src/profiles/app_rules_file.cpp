#include "profiles/app_rules_file.h"

#include <system_error>
#include <vector>

#include "protocol/byte_io.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "kestrova-app-rules 1";

std::string escaped(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out.push_back(c);
    }
    return out;
}

std::string unescaped(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out.push_back(field[i]);
            continue;
        }
        const char next = field[++i];
        out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next);
    }
    return out;
}

std::vector<std::string> fieldsOf(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(unescaped(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

std::string line(std::initializer_list<std::string_view> fields)
{
    std::string out;
    for (std::string_view f : fields) {
        if (!out.empty())
            out.push_back('\t');
        out += escaped(f);
    }
    out.push_back('\n');
    return out;
}

// The next free name beside path for a file moved aside: "NAME.bad", then "NAME.bad-2", ...
fs::path asideName(const fs::path& path)
{
    std::error_code ec;
    for (int n = 1; n < 100; ++n) {
        fs::path aside = path;
        aside += n == 1 ? std::string(".bad") : ".bad-" + std::to_string(n);
        if (!fs::exists(aside, ec))
            return aside;
    }
    fs::path aside = path;
    aside += ".bad";
    return aside;
}

void appendError(std::string& error, const std::string& text)
{
    if (!error.empty())
        error += "; ";
    error += text;
}

} // namespace

std::string appRulesText(const AppRules& rules)
{
    std::string text(kHeader);
    text.push_back('\n');
    const DefaultProfile& d = rules.defaultProfile();
    if (d.profile) {
        const std::string name = utf16ToUtf8(*d.profile);
        text += d.broken ? line({"default", "profile", name, "broken"}) : line({"default", "profile", name});
    } else {
        text += line({"default", "keep"});
    }
    for (const AppRule& r : rules.rules())
        text += line({"rule", r.match.appId, r.match.executable, r.match.titlePattern, utf16ToUtf8(r.profile),
                      r.broken ? "broken" : "ok"});
    text += line({"end", std::to_string(rules.rules().size())});
    return text;
}

ParsedAppRules parseAppRules(std::string_view text)
{
    ParsedAppRules parsed;
    const auto fault = [&](std::string problem) {
        parsed.problem = std::move(problem);
        return parsed;
    };
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    bool ended = false;
    while (at < text.size() && !ended) {
        const std::size_t newline = text.find('\n', at);
        if (newline == std::string_view::npos)
            return fault("the file ends inside line " + std::to_string(lineNumber + 1));
        const std::string_view row = text.substr(at, newline - at);
        at = newline + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lineNumber == 1) {
            if (row != kHeader)
                return fault("the file does not start with \"" + std::string(kHeader) + "\"");
            continue;
        }
        const std::vector<std::string> f = fieldsOf(row);
        if (f[0] == "default") {
            if (f.size() >= 2 && f[1] == "keep") {
                parsed.rules.setDefault({});
            } else if (f.size() >= 3 && f[1] == "profile" && !f[2].empty()) {
                parsed.rules.setDefault({utf8ToUtf16(f[2]), f.size() >= 4 && f[3] == "broken"});
            } else {
                return fault(where + "a default that is neither \"keep\" nor a profile");
            }
        } else if (f[0] == "rule") {
            if (f.size() < 6)
                return fault(where + "a rule with " + std::to_string(f.size() - 1) + " of its 5 fields");
            if (parsed.rules.rules().size() >= kMaxAppRules)
                return fault("more than " + std::to_string(kMaxAppRules) + " rules; the first " +
                             std::to_string(kMaxAppRules) + " are kept");
            AppRule rule{{f[1], f[2], f[3]}, utf8ToUtf16(f[4]), f[5] == "broken"};
            if (std::string problem = parsed.rules.add(std::move(rule)); !problem.empty())
                return fault(where + problem);
        } else if (f[0] == "end") {
            if (f.size() < 2 || f[1] != std::to_string(parsed.rules.rules().size()))
                return fault(where + "the file names " + (f.size() < 2 ? std::string("no") : f[1]) +
                             " rules but holds " + std::to_string(parsed.rules.rules().size()));
            ended = true;
        } else {
            ++parsed.skippedLines;
        }
    }
    if (!ended)
        return fault(lineNumber == 0 ? "the file is empty" : "the file ends before its end line");
    return parsed;
}

fs::path AppRulesFile::filePathIn(const StoreFiles& files, const fs::path& dataFolder)
{
    return files.storeFolder(dataFolder) / "app_rules.txt";
}

AppRulesLoad AppRulesFile::load() const
{
    AppRulesLoad result;
    files_->removeLeftoverTemporaries(path_);
    std::error_code ec;
    if (!fs::exists(path_, ec))
        return result;
    std::string readError;
    const auto bytes = files_->readWhole(path_, kMaxAppRulesFileSize, &readError);
    ParsedAppRules parsed;
    if (bytes)
        parsed = parseAppRules(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    else
        parsed.problem = readError;
    result.rules = std::move(parsed.rules);
    result.skippedLines = parsed.skippedLines;
    if (parsed.problem.empty()) {
        result.fromFile = true;
        return result;
    }

    // Kept for the user rather than overwritten: what could not be read may still be wanted.
    result.error = path_.string() + ": " + parsed.problem;
    const fs::path aside = asideName(path_);
    fs::rename(path_, aside, ec);
    if (ec) {
        appendError(result.error, "cannot move it aside: " + ec.message() + "; it stays, and changes to the rules are not saved");
        result.mustNotSave = true;
        return result;
    }
    result.movedAside = aside;
    std::string saveError;
    if (!save(result.rules, &saveError))
        appendError(result.error, saveError);
    return result;
}

bool AppRulesFile::save(const AppRules& rules, std::string* error) const
{
    const std::string text = appRulesText(rules);
    return files_->writeAtomically(
        path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

} // namespace kestrova
