/*
 * Gives the typed control references their behaviour by casting the widget to the Qt class they
 * expect; a widget of another class is treated like an empty reference. Many setters change the
 * widget under a PaintManager::Silence. Those that take a Notify send the event themselves
 * afterwards, once the Silence has gone out of scope, and only if something changed. Scrolling
 * works on the nearest scroll area instead of the widget alone.
 */
#include "ui/controls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>

#include "ui/color_palette_widget.h"
#include "ui/control_state.h"
#include "ui/notification.h"
#include "ui/paint_manager.h"
#include "ui/progress_ring_widget.h"
#include "ui/skin_properties.h"

namespace kestrova::ui {

namespace {

// The search starts at the widget itself, so it works for a scroll area as well as for something
// inside one; the innermost area wins.
QAbstractScrollArea* scrollAreaOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            return area;
    return nullptr;
}

} // namespace

void Container::scrollToEnd()
{
    QAbstractScrollArea* area = scrollAreaOf(widget());
    if (!area)
        return;
    // Sections shown just before have only asked for a new layout; take it in now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The maximum is read after the layout pass; before it, the bar would still have the old range
    // and stop short of the new end.
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
}

int Container::scrollPosition() const
{
    const QAbstractScrollArea* area = scrollAreaOf(widget());
    return area ? area->verticalScrollBar()->value() : 0;
}

void Container::scrollTo(int position)
{
    QAbstractScrollArea* area = scrollAreaOf(widget());
    if (!area)
        return;
    // setValue() clamps to the bar's present range: with a pending layout and a range still ending
    // at 300, a position of 500 would stop at 300.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    area->verticalScrollBar()->setValue(position);
}

bool Option::isSelected() const
{
    const auto* button = as<QAbstractButton>();
    return button && button->isChecked();
}

QString Option::group() const
{
    return valid() ? widget()->property(skin_property::kGroup).toString() : QString();
}

void Option::setSelected(bool selected, Notify notify)
{
    auto* button = as<QAbstractButton>();
    // No change, no event, even with Notify::Yes.
    if (!button || button->isChecked() == selected)
        return;
    const bool exclusive = isExclusiveOption(button);
    {
        PaintManager::Silence quiet(manager());
        // setChecked() has no effect on a button that is not checkable.
        button->setCheckable(true);
        if (selected || !exclusive) {
            button->setChecked(selected);
        } else {
            // Qt keeps one option of an exclusive group checked; lift that for this change.
            QButtonGroup* buttonGroup = button->group();
            // Both kinds of exclusivity have to be off before setChecked(false), as either one
            // would keep the button checked.
            const bool autoExclusive = button->autoExclusive();
            if (buttonGroup)
                buttonGroup->setExclusive(false);
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(autoExclusive);
            if (buttonGroup)
                buttonGroup->setExclusive(true);
        }
    }
    // Clearing an exclusive option is not reported even with Notify::Yes; clearing an independent
    // one sends SelectChanged with false.
    if (notify == Notify::Yes && (selected || !exclusive))
        send(ControlEvent::SelectChanged, Toggle{selected});
}

bool CheckBox::isChecked() const
{
    // Accepts any checkable button class, not QCheckBox alone.
    const auto* box = as<QAbstractButton>();
    return box && box->isChecked();
}

void CheckBox::setChecked(bool checked, Notify notify)
{
    auto* box = as<QAbstractButton>();
    if (!box || box->isChecked() == checked)
        return;
    {
        PaintManager::Silence quiet(manager());
        box->setChecked(checked);
    }
    if (notify == Notify::Yes)
        send(ControlEvent::CheckClick, Toggle{checked});
}

int Slider::value() const
{
    const auto* slider = as<QAbstractSlider>();
    return slider ? slider->value() : 0;
}

void Slider::setValue(int value)
{
    if (auto* slider = as<QAbstractSlider>()) {
        PaintManager::Silence quiet(manager());
        // Qt clamps the value to the present range, so call setRange() before setValue() when both
        // change.
        slider->setValue(value);
    }
}

int Slider::minimum() const
{
    const auto* slider = as<QAbstractSlider>();
    return slider ? slider->minimum() : 0;
}

int Slider::maximum() const
{
    const auto* slider = as<QAbstractSlider>();
    return slider ? slider->maximum() : 0;
}

void Slider::setRange(int minimum, int maximum)
{
    if (auto* slider = as<QAbstractSlider>()) {
        // A new range can move the value too, which would signal a change.
        PaintManager::Silence quiet(manager());
        slider->setRange(minimum, maximum);
    }
}

int Progress::value() const
{
    const auto* bar = as<QProgressBar>();
    return bar ? bar->value() : 0;
}

void Progress::setValue(int value)
{
    // QProgressBar ignores a value outside its range instead of clamping it, so the range has to
    // be set first.
    if (auto* bar = as<QProgressBar>())
        bar->setValue(value);
}

void Progress::setRange(int minimum, int maximum)
{
    if (auto* bar = as<QProgressBar>())
        bar->setRange(minimum, maximum);
}

void Edit::setSelection(int start, int end)
{
    auto* edit = as<QLineEdit>();
    if (!edit)
        return;
    const int length = static_cast<int>(edit->text().size());
    // A negative position or one past the text means its end. For "abcde", 0 and -1 select all
    // five characters, and -1 and -1 just put the caret at the end.
    const int from = start < 0 || start > length ? length : start;
    const int to = end < 0 || end > length ? length : end;
    if (from == to)
        edit->setCursorPosition(from);
    else
        edit->setSelection(from, to - from);
}

int Edit::caretPosition() const
{
    const auto* edit = as<QLineEdit>();
    return edit ? edit->cursorPosition() : 0;
}

void Edit::setMaxLength(int length)
{
    // Qt cuts a text that is already longer than the new limit.
    if (auto* edit = as<QLineEdit>())
        edit->setMaxLength(length);
}

void Edit::setReadOnly(bool readOnly)
{
    if (auto* edit = as<QLineEdit>())
        edit->setReadOnly(readOnly);
}

int Combo::count() const
{
    const auto* combo = as<QComboBox>();
    return combo ? combo->count() : 0;
}

int Combo::currentIndex() const
{
    const auto* combo = as<QComboBox>();
    return combo ? combo->currentIndex() : -1;
}

bool Combo::select(int index, Notify notify)
{
    auto* combo = as<QComboBox>();
    // -1 is allowed and leaves nothing selected; any other index outside the list is refused.
    if (!combo || index < -1 || index >= combo->count())
        return false;
    const int old = combo->currentIndex();
    // Already selected counts as success, but sends nothing.
    if (index == old)
        return true;
    {
        PaintManager::Silence quiet(manager());
        combo->setCurrentIndex(index);
    }
    // The old index was read before the change: going from item 0 to item 2 sends ItemChange{2,
    // 0}.
    if (notify == Notify::Yes)
        send(ControlEvent::ItemSelect, ItemChange{index, old});
    return true;
}

void Combo::addItem(const QString& text)
{
    if (auto* combo = as<QComboBox>()) {
        // The first item added to an empty combo box becomes the current one, which would signal a
        // change.
        PaintManager::Silence quiet(manager());
        combo->addItem(text);
    }
}

QString Combo::itemText(int index) const
{
    const auto* combo = as<QComboBox>();
    return combo ? combo->itemText(index) : QString();
}

void Combo::setItemText(int index, const QString& text)
{
    if (auto* combo = as<QComboBox>())
        combo->setItemText(index, text);
}

void Combo::clear()
{
    if (auto* combo = as<QComboBox>()) {
        // Clearing moves the current index to -1, a change that would signal as well.
        PaintManager::Silence quiet(manager());
        combo->clear();
    }
}

int TabLayout::pageCount() const
{
    if (const auto* stack = as<QStackedWidget>())
        return stack->count();
    if (const auto* tabs = as<QTabWidget>())
        return tabs->count();
    return 0;
}

int TabLayout::currentPage() const
{
    if (const auto* stack = as<QStackedWidget>())
        return stack->currentIndex();
    if (const auto* tabs = as<QTabWidget>())
        return tabs->currentIndex();
    return -1;
}

bool TabLayout::selectPage(int index)
{
    // Unlike Combo::select(), -1 is refused. pageCount() is 0 for a widget that is neither a stack
    // nor a tab widget, so such a widget fails here, and true means that one of the casts below
    // matched.
    if (index < 0 || index >= pageCount())
        return false;
    if (auto* stack = as<QStackedWidget>())
        stack->setCurrentIndex(index);
    else if (auto* tabs = as<QTabWidget>())
        tabs->setCurrentIndex(index);
    return true;
}

std::uint32_t ColorPalette::selectedColor() const
{
    const auto* palette = as<ColorPaletteWidget>();
    // The palette's colour is opaque, so a result of 0 can only mean that there is no palette.
    return palette ? palette->selectedColor().rgba() : 0;
}

void ColorPalette::setSelectedColor(std::uint32_t argb)
{
    // The widget drops the alpha: 0x00FF0000 reads back as 0xFFFF0000. It emits nothing here, so
    // no Silence is needed.
    if (auto* palette = as<ColorPaletteWidget>())
        palette->setSelectedColor(QColor::fromRgba(argb));
}

void ProgressRing::setValue(int value)
{
    if (auto* ring = as<ProgressRingWidget>())
        ring->setValue(value);
}

int ProgressRing::value() const
{
    const auto* ring = as<ProgressRingWidget>();
    return ring ? ring->value() : 0;
}

} // namespace kestrova::ui
