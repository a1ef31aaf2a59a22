/*
 * Runs the Python script that reads a program's windows, turns its tab-separated lines into
 * objects and searches them. The functions keep no state: each accessibleTree call is a fresh
 * snapshot, so a caller waiting for a change has to call again.
 */
#include "support/accessible_tree.h"

#include <charconv>
#include <sstream>

#include "support/run_program.h"

namespace kestrova::test {

namespace {

// Well above what reading a whole window takes on a slow machine.
constexpr char kTreeBoundSeconds[] = "90";

// Text without leading digits, such as an empty padded field, gives 0, as does a number too large
// for int.
int number(const std::string& field)
{
    int value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

} // namespace

std::vector<AccessibleObject> accessibleTree(const std::string& application)
{
    // A script that fails or is cut off by timeout gives the same empty list as an application
    // that is not there.
    const ProgramResult tree =
        runProgram("/usr/bin/timeout", {kTreeBoundSeconds, "/usr/bin/python3", KESTROVA_ACCESSIBLE_TREE, application});
    return tree.exitCode == 0 ? parseAccessibleTree(tree.out) : std::vector<AccessibleObject>{};
}

std::vector<AccessibleObject> parseAccessibleTree(const std::string& text)
{
    std::vector<AccessibleObject> objects;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        std::string field;
        while (std::getline(row, field, '\t'))
            fields.push_back(field);
        // getline yields no field after a final tab, so a row with an empty window name has 12
        // fields. Resizing pads short rows with empty strings, which keeps the indexes up to 12
        // valid, and drops extra columns.
        fields.resize(13);
        objects.push_back({fields[0] == "showing", fields[1], fields[2], fields[3],
                           {number(fields[4]), number(fields[5]), number(fields[6]), number(fields[7])},
                           {number(fields[8]), number(fields[9]), number(fields[10]), number(fields[11])},
                           fields[12]});
    }
    return objects;
}

std::string describe(const std::vector<AccessibleObject>& tree)
{
    std::string text;
    for (const AccessibleObject& object : tree)
        if (object.showing)
            text += "[" + object.window + "] " + object.role + " \"" + object.name + "\" " + object.text +
                    (object.inView.empty() ? " (out of view)\n" : "\n");
    return text.empty() ? "nothing on the accessibility bus\n" : text;
}

// An unset text or window accepts any value.
bool ControlQuery::matches(const AccessibleObject& object) const
{
    return object.role == role && object.name == name && (!text || object.text == *text) &&
           (!window || object.window == *window);
}

std::optional<AccessibleObject> findShowing(const std::vector<AccessibleObject>& tree, const ControlQuery& query)
{
    // The counter moves only for objects that show and match, because && stops before it
    // otherwise. With index 3, the first three matches see 0, 1 and 2, and the fourth is returned.
    std::size_t seen = 0;
    for (const AccessibleObject& object : tree)
        if (object.showing && query.matches(object) && seen++ == query.index)
            return object;
    return std::nullopt;
}

} // namespace kestrova::test
