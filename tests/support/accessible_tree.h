#pragma once
// A program's windows as the accessibility bus shows them (tests/support/accessible_tree.py):
// what a user sees, read by name and text instead of from pixels, and where each control is.

#include <optional>
#include <string>
#include <vector>

namespace kestrova::test {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// One object of a window.
struct AccessibleObject {
    bool showing = false;
    std::string role;
    std::string name;
    std::string text; // a label's or a field's text, a bar's value, else the description
    ScreenRect place;
    ScreenRect inView; // the part of place that its parents leave in view
    std::string window; // the name of the window it belongs to

    // Shown, and not scrolled out of its parents' view.
    bool inSight() const { return showing && !inView.empty(); }
};

// Every object of the application of that name on the session bus's accessibility bus, in
// tree order; empty when it is not there (yet).
std::vector<AccessibleObject> accessibleTree(const std::string& application);
// The objects in the script's output.
std::vector<AccessibleObject> parseAccessibleTree(const std::string& lines);
// The showing objects, one a line, for a failure's message.
std::string describe(const std::vector<AccessibleObject>& tree);

// What a test looks for: the role and name exactly, and where given, the text and the window.
struct ControlQuery {
    std::string role;
    std::string name;
    std::optional<std::string> text = std::nullopt;
    std::optional<std::string> window = std::nullopt;
    // Which of the matching objects, in tree order (the fourth DPI stage's is 3).
    std::size_t index = 0;

    bool matches(const AccessibleObject& object) const;
};
// The query's object among the showing ones; nothing when there is none.
std::optional<AccessibleObject> findShowing(const std::vector<AccessibleObject>& tree, const ControlQuery& query);

} // namespace kestrova::test
