#include "page/settings_columns_window.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace kestrova {

namespace {

constexpr char kScrollArea[] = "ms_5_ver_setting";
constexpr char kTopRow[] = "ms_5_setting_top";
constexpr char kColumn[] = "ms_5_setting_layout";
constexpr char kButtonsGroup[] = "ms_5_buttons_group";

// The mouse drawing with its callouts asks for its full width: squeezed, the callouts' texts
// would be cut.
int widthWanted(const QWidget& w) { return std::max(w.sizeHint().width(), w.minimumSizeHint().width()); }

} // namespace

std::unique_ptr<SettingsColumns> SettingsColumns::attach(QWidget& page)
{
    auto* area = page.findChild<QScrollArea*>(QLatin1String(kScrollArea));
    auto* top = page.findChild<QBoxLayout*>(QLatin1String(kTopRow));
    auto* column = page.findChild<QBoxLayout*>(QLatin1String(kColumn));
    auto* buttons = page.findChild<QWidget*>(QLatin1String(kButtonsGroup));
    if (!area || !top || !column || !buttons || column->indexOf(buttons) < 0)
        return nullptr;
    auto columns = std::make_unique<SettingsColumns>(*area, *top, *column, *buttons);
    area->viewport()->installEventFilter(columns.get());
    if (QWidget* contents = area->widget())
        contents->installEventFilter(columns.get());
    columns->update();
    return columns;
}

SettingsColumns::SettingsColumns(QScrollArea& area, QBoxLayout& top, QBoxLayout& column, QWidget& buttons)
    : area_(&area), top_(&top), column_(&column), buttons_(&buttons)
{
}

bool SettingsColumns::sideBySide() const { return top_ && buttons_ && top_->indexOf(buttons_) >= 0; }

bool SettingsColumns::eventFilter(QObject* watched, QEvent* event)
{
    // A new size, or contents that changed their widths (another language).
    if (area_ && ((event->type() == QEvent::Resize && watched == area_->viewport()) ||
                  (event->type() == QEvent::LayoutRequest && watched == area_->widget())))
        update();
    return false;
}

// The decision rests on widths that do not depend on where the group stands, so that a move
// never undoes itself: the other groups' least widths and this group's full one.
void SettingsColumns::update()
{
    if (!area_ || !top_ || !column_ || !buttons_)
        return;
    const bool beside = sideBySide();
    const int buttons = widthWanted(*buttons_) + top_->spacing();
    // The row's other parts by their own least widths, as the row lays them out.
    int row = 0;
    for (int i = 0; i < top_->count(); ++i) {
        QLayoutItem* item = top_->itemAt(i);
        if (item->widget() == buttons_)
            continue;
        const int least = item->widget()   ? item->widget()->minimumSizeHint().width()
                          : item->layout() ? item->layout()->minimumSize().width()
                                           : 0;
        row += least + (row > 0 ? top_->spacing() : 0);
    }
    const QMargins margins = column_->contentsMargins();
    const int room = area_->viewport()->width() - margins.left() - margins.right();
    const bool fits = row + buttons <= room;
    if (fits == beside)
        return;
    if (fits) {
        // Beside the others it keeps its full width; they share what is left.
        buttons_->setMinimumWidth(buttons - top_->spacing());
        column_->removeWidget(buttons_);
        top_->addWidget(buttons_, 2, Qt::AlignTop);
    } else {
        buttons_->setMinimumWidth(0);
        top_->removeWidget(buttons_);
        column_->insertWidget(1, buttons_);
    }
}

} // namespace kestrova
