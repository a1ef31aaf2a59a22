/*
 * Carries out list operations on the QListWidget behind a control, and finds named widgets inside
 * a row. Without such a widget an operation does nothing or gives a neutral result. Adding,
 * removing and selecting run under a PaintManager::Silence; selecting and removing also call
 * rememberListRow before it ends.
 */
#include "ui/list_control.h"

#include <QListWidget>
#include <QScrollBar>

#include <memory>

#include "ui/control_state.h"
#include "ui/notification.h"
#include "ui/paint_manager.h"
#include "ui/resource_manager.h"

namespace kestrova::ui {

Control ListRow::findSubControl(std::string_view name) const
{
    QWidget* row = widget();
    if (!row)
        return {};
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // findChild searches descendants only, so the row's own name is compared first. No match gives
    // a Control around null.
    QWidget* found = row->objectName() == wanted ? row : row->findChild<QWidget*>(wanted);
    return {found, manager()};
}

int List::count() const
{
    const auto* list = as<QListWidget>();
    return list ? list->count() : 0;
}

int List::currentIndex() const
{
    const auto* list = as<QListWidget>();
    return list ? selectedListRow(*list) : -1;
}

bool List::select(int index, Notify notify)
{
    auto* list = as<QListWidget>();
    if (!list || index < -1 || index >= list->count())
        return false;
    // Read before the change, as ItemChange carries both rows. Choosing the row already selected
    // succeeds without a notification.
    const int old = selectedListRow(*list);
    if (index == old)
        return true;
    {
        PaintManager::Silence quiet(manager());
        if (index < 0) {
            // Qt keeps the current row apart from the selection, so both are cleared.
            list->clearSelection();
            list->setCurrentRow(-1);
        } else {
            list->setCurrentRow(index);
        }
        rememberListRow(*list);
    }
    // Sent after the block above, so that its Silence has ended by then.
    if (notify == Notify::Yes)
        send(ControlEvent::ItemSelect, ItemChange{index, old});
    return true;
}

int List::addLabelRow(const QString& text, int height)
{
    auto* list = as<QListWidget>();
    if (!list)
        return -1;
    auto item = std::make_unique<QListWidgetItem>(text);
    item->setSizeHint(QSize(0, height)); // rows span the list whatever its width
    PaintManager::Silence quiet(manager());
    list->addItem(item.release());
    return list->count() - 1;
}

ListRow List::addTemplateRow(const QString& templateFile, int height)
{
    auto* list = as<QListWidget>();
    PaintManager* pm = manager();
    if (!list || !pm)
        return {};
    LoadedSkin loaded = pm->resources().skins().loadTemplate(templateFile);
    std::unique_ptr<QWidget> row = std::move(loaded.root);
    if (!row) {
        // A template that fails to load still gets a row, empty but of the given height, and the
        // caller a usable ListRow.
        qWarning("%s", qUtf8Printable(loaded.status.error()));
        row = std::make_unique<QWidget>();
    }
    auto item = std::make_unique<QListWidgetItem>();
    item->setSizeHint(QSize(0, height));
    pm->wire(row.get());
    QWidget* rowWidget = row.get();
    PaintManager::Silence quiet(pm);
    // Kept because release() empties item, while setItemWidget needs the item already in the list.
    // The list then owns both item and widget.
    QListWidgetItem* added = item.get();
    list->addItem(item.release());
    list->setItemWidget(added, row.release());
    return ListRow(Control(rowWidget, pm));
}

ListRow List::row(int index) const
{
    const auto* list = as<QListWidget>();
    if (!list || index < 0 || index >= list->count())
        return {};
    // A label row has no item widget; its ListRow then wraps null, and findSubControl on it gives
    // an empty Control.
    return ListRow(Control(list->itemWidget(list->item(index)), manager()));
}

QString List::rowText(int index) const
{
    const auto* list = as<QListWidget>();
    const QListWidgetItem* item = list ? list->item(index) : nullptr;
    return item ? item->text() : QString();
}

void List::setRowText(int index, const QString& text)
{
    auto* list = as<QListWidget>();
    if (QListWidgetItem* item = list ? list->item(index) : nullptr)
        item->setText(text);
}

void List::removeAt(int index)
{
    auto* list = as<QListWidget>();
    if (!list || index < 0 || index >= list->count())
        return;
    PaintManager::Silence quiet(manager());
    // Asked before takeItem, which moves later rows up: with row 1 removed, row 2 becomes 1.
    const bool wasSelected = selectedListRow(*list) == index;
    std::unique_ptr<QListWidgetItem> taken(list->takeItem(index));
    if (wasSelected) {
        // Qt makes a neighbour current when the current row goes; this leaves nothing selected
        // instead.
        list->clearSelection();
        list->setCurrentRow(-1);
    }
    rememberListRow(*list);
}

void List::removeAll()
{
    if (auto* list = as<QListWidget>()) {
        PaintManager::Silence quiet(manager());
        list->clear();
        rememberListRow(*list);
    }
}

void List::ensureVisible(int index)
{
    auto* list = as<QListWidget>();
    if (QListWidgetItem* item = list ? list->item(index) : nullptr)
        list->scrollToItem(item);
}

void List::scrollToEnd()
{
    if (auto* list = as<QListWidget>())
        list->scrollToBottom();
}

} // namespace kestrova::ui
