#pragma once
// Lists (QListWidget in the skin): rows that are plain labels, or rows built from a template
// skin whose sub-controls are found by name. Row positions count from 0.

#include <QString>

#include <string_view>

#include "ui/control.h"

namespace kestrova::ui {

// One row built from a template; empty for a label row or a position outside the list.
class ListRow : public Control {
public:
    ListRow() = default;
    explicit ListRow(const Control& control) : Control(control) {}
    // A control of the row's template; empty when the template has none of that name.
    Control findSubControl(std::string_view name) const;
    template <class T>
    T findSub(std::string_view name) const
    {
        return T(findSubControl(name));
    }
};

class List : public Control {
public:
    List() = default;
    explicit List(const Control& control) : Control(control) {}

    int count() const;
    // -1 when no row is selected.
    int currentIndex() const;
    // index -1 clears the selection; another index outside the rows changes nothing and gives
    // false. Notify::Yes sends ItemSelect when the selection changes.
    bool select(int index, Notify notify);

    // Each returns the new row's position (-1 for an empty reference).
    int addLabelRow(const QString& text, int height);
    // A row from templateFile (relative to the skin folder, read once and reused). A template
    // that cannot be loaded still gives a row, an empty one, so that row positions keep
    // matching the caller's data; the error goes to the log.
    ListRow addTemplateRow(const QString& templateFile, int height);

    ListRow row(int index) const;
    QString rowText(int index) const;
    void setRowText(int index, const QString& text);

    // Removing never notifies. Removing the selected row leaves no row selected.
    void removeAt(int index);
    void removeAll();

    void ensureVisible(int index);
    void scrollToEnd();
};

} // namespace kestrova::ui
