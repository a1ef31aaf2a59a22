/*
 * Stores the last reported index of a list or combo box as a property of the widget itself, so it
 * lives exactly as long as the widget.
 */
#include "ui/control_state.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>

namespace kestrova::ui {

namespace {
constexpr char kRememberedIndex[] = "kestrova_index";

int remember(QObject& object, int now)
{
    const QVariant old = object.property(kRememberedIndex);
    object.setProperty(kRememberedIndex, now);
    // The first call finds nothing stored and gives -1, the same as no selection.
    return old.isValid() ? old.toInt() : -1;
}
} // namespace

int selectedListRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

int rememberListRow(QListWidget& list) { return remember(list, selectedListRow(list)); }

int rememberComboIndex(QComboBox& combo) { return remember(combo, combo.currentIndex()); }

bool isExclusiveOption(const QAbstractButton* button)
{
    if (!button)
        return false;
    const QButtonGroup* group = button->group();
    // Exclusive through a button group, or through autoExclusive among sibling buttons.
    return (group && group->exclusive()) || button->autoExclusive();
}

} // namespace kestrova::ui
