/*
 * Attaching a root widget goes through it and everything below it once, installing an event filter
 * on the controls that matter and connecting their Qt signals. Signals, filtered events and timers
 * all end in send(), which builds a Notification and hands it to the pump of the enclosing virtual
 * window or else to the window's handler. Two pieces of shared state gate this: attached_ stops
 * every delivery, and the silence_ counter holds back the changes of value or selection that code
 * can cause. Language keys stay on the widgets as properties, so texts can be shown again after
 * each reload. Timers need an attached manager, while pumps are looked up at each send and may
 * come and go at other times.
 */
#include "ui/paint_manager.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWindow>

#include <climits>

#include "ui/color_palette_widget.h"
#include "ui/control_state.h"
#include "ui/control_text.h"
#include "ui/resource_manager.h"
#include "ui/skin_properties.h"
#include "ui/window_edges.h"

namespace kestrova::ui {

namespace {

// Dynamic property that marks a widget as already seen by wireOne(), so that wiring overlapping
// subtrees never connects the same signals twice.
constexpr char kWired[] = "kestrova_wired";
// Item role under which a combo box keeps an item's language key once its visible text has been
// replaced by the translation.
constexpr int kItemKeyRole = Qt::UserRole + 0x4B;

// Qt names some of its internal child widgets with a "qt_" prefix. Those, like widgets without a
// name, send no notifications.
bool isNamedControl(const QObject* object)
{
    const QString name = object->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

QString qtName(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// QColor::rgba() packs the colour as 0xAARRGGBB, so opaque red becomes 0xffff0000.
ColourPick picked(const QColor& color) { return ColourPick{color.rgba()}; }

// Controls whose value the wheel turns.
bool turnsOnWheel(const QWidget* w)
{
    return qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// Gives the nearest scroll area above w, or null. The climb ends before the window itself, so an
// area is found only inside the same window.
QAbstractScrollArea* scrollAreaAround(QWidget* w)
{
    for (QWidget* up = w->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up))
            return area;
    return nullptr;
}

// A wheel over a control of a scrolled page scrolls the page, unless the user has clicked into
// (or tabbed to) the control: scrolling past a slider must never change a setting. Outside a
// scrolled page the wheel passes such a control by.
bool scrollPageInstead(QWidget* w, QWheelEvent* wheel)
{
    if (w->hasFocus() || !turnsOnWheel(w))
        return false;
    QAbstractScrollArea* area = scrollAreaAround(w);
    if (!area) {
        // Ignored but reported as filtered: the control never sees the wheel, and Qt goes on to
        // offer it to the parent widget.
        wheel->ignore();
        return true;
    }
    QWidget* viewport = area->viewport();
    // The local position has to be worked out again, because the original one is relative to the
    // control and the viewport expects its own coordinates. Everything else is carried over
    // unchanged.
    QWheelEvent forwarded(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                          wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                          wheel->phase(), wheel->inverted(), wheel->source());
    QCoreApplication::sendEvent(viewport, &forwarded);
    // Accepting the original ends its journey here. Were it left to travel on to the parents, the
    // page could scroll a second time for one turn of the wheel.
    wheel->accept();
    return true;
}

} // namespace

// A counter, not a flag, so silences can nest: with two alive the count is 2, and notifications
// resume only after both are gone. A null manager makes the object do nothing.
PaintManager::Silence::Silence(PaintManager* manager) : manager_(manager)
{
    if (manager_)
        ++manager_->silence_;
}

// Uses the plain pointer taken at construction, so the manager must outlive the Silence.
PaintManager::Silence::~Silence()
{
    if (manager_)
        --manager_->silence_;
}

PaintManager::PaintManager(ResourceManager& resources) : resources_(resources) {}

PaintManager::~PaintManager() { detach(); }

// May be called again: the previous timers and reload connection go first. A null root leaves the
// manager detached.
void PaintManager::attach(QWidget* root, Handler handler)
{
    detach();
    root_ = root;
    handler_ = std::move(handler);
    attached_ = root != nullptr;
    if (!attached_)
        return;
    // The connection is kept so that detach() can cut it. The first showing of the texts does not
    // depend on it, as wire() does that itself.
    reloads_ = connect(&resources_, &ResourceManager::textsReloaded, this, [this] { retranslate(); });
    wire(root);
}

// The event filters and signal connections stay on the widgets; with attached_ false, send() and
// eventFilter() simply do nothing. root_ is kept too, so findControl() still works while the
// window closes.
void PaintManager::detach()
{
    attached_ = false;
    killAllTimers();
    disconnect(reloads_);
    dragging_ = nullptr;
}

Control PaintManager::findControl(std::string_view name)
{
    QWidget* root = root_.data();
    if (!root || name.empty())
        return {};
    const QString wanted = qtName(name);
    // findChild() looks only at descendants, so the root's own name is compared first. Without a
    // match the Control is built around a null widget.
    QWidget* found = root->objectName() == wanted ? root : root->findChild<QWidget*>(wanted);
    return {found, this};
}

void PaintManager::addVirtualWindow(std::string_view name, NotifyPump& pump)
{
    // A second registration under the same name replaces the first. Only the pointer is stored, so
    // the pump remains the caller's.
    virtualWindows_.insert_or_assign(std::string(name), &pump);
}

void PaintManager::removeVirtualWindow(std::string_view name)
{
    if (const auto found = virtualWindows_.find(name); found != virtualWindows_.end())
        virtualWindows_.erase(found);
}

void PaintManager::setTimer(const Control& control, unsigned id, unsigned milliseconds)
{
    if (!attached_ || !control.valid())
        return;
    // Without this, setting a running id again would leave two Qt timers firing for the same
    // control and id.
    killTimer(control, id);
    // startTimer() takes an int. A period of 3000000000 ms is cut to 2147483647 instead of turning
    // negative.
    const int qtId = startTimer(static_cast<int>(std::min<unsigned>(milliseconds, INT_MAX)));
    // Qt returns 0 when it could not start a timer; nothing is recorded then.
    if (qtId != 0)
        timers_[qtId] = ControlTimer{control.widget(), id};
}

void PaintManager::killTimer(const Control& control, unsigned id)
{
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.control == control.widget() && it->second.id == id) {
            // The qualified name is needed because this class's own killTimer() hides the one of
            // QObject.
            QObject::killTimer(it->first);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

void PaintManager::killTimers(const Control& control)
{
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.control == control.widget()) {
            QObject::killTimer(it->first);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

void PaintManager::killAllTimers()
{
    for (const auto& [qtId, timer] : timers_)
        QObject::killTimer(qtId);
    timers_.clear();
}

void PaintManager::timerEvent(QTimerEvent* event)
{
    const auto found = timers_.find(event->timerId());
    if (found == timers_.end()) {
        QObject::timerEvent(event);
        return;
    }
    // A copy, because the handler reached through send() may kill or restart this very timer and
    // so erase the map entry.
    const ControlTimer timer = found->second;
    // The control was destroyed while its timer ran. The QPointer has become null, and the timer
    // is stopped here, the first time it fires afterwards.
    if (!timer.control) {
        QObject::killTimer(found->first);
        timers_.erase(found);
        return;
    }
    send(timer.control.data(), ControlEvent::Timer, TimerTick{timer.id});
}

void PaintManager::retranslate()
{
    if (QWidget* root = root_.data())
        retranslate(root);
}

// Goes through the subtree and its top widget, which findChildren() leaves out. Each text is
// looked up from the key property and never from the text on show, so this can run any number of
// times.
void PaintManager::retranslate(QWidget* subtree)
{
    QList<QWidget*> widgets = subtree->findChildren<QWidget*>();
    widgets.prepend(subtree);
    for (QWidget* w : widgets) {
        if (const QVariant key = w->property(skin_property::kTextKey); key.isValid())
            showText(w, resources_.displayText(key.toString()));
        if (const QVariant key = w->property(skin_property::kToolTipKey); key.isValid())
            w->setToolTip(resources_.displayText(key.toString()));
        if (const QVariant key = w->property(skin_property::kAccessibleKey); key.isValid())
            w->setAccessibleName(resources_.displayText(key.toString()));
        // The key may sit on any widget of the skin; the title goes to the window that contains
        // it.
        if (const QVariant key = w->property(skin_property::kTitleKey); key.isValid())
            w->window()->setWindowTitle(resources_.displayText(key.toString()));
        auto* combo = qobject_cast<QComboBox*>(w);
        if (combo && combo->property(skin_property::kItemKeys).toBool()) {
            for (int i = 0; i < combo->count(); ++i) {
                QVariant itemKey = combo->itemData(i, kItemKeyRole);
                // On the first pass the item's text still is its key, so it is saved before being
                // overwritten. Later passes find the saved key; translating the visible text again
                // would look up a translation as if it were a key.
                if (!itemKey.isValid()) {
                    itemKey = combo->itemText(i);
                    combo->setItemData(i, itemKey, kItemKeyRole);
                }
                combo->setItemText(i, resources_.displayText(itemKey.toString()));
            }
        }
    }
}

// Can be called for a subtree that is partly wired already: only new widgets are connected, while
// the texts of the whole subtree are shown again. Null is ignored.
void PaintManager::wire(QWidget* subtree)
{
    if (!subtree)
        return;
    QList<QWidget*> widgets = subtree->findChildren<QWidget*>();
    widgets.prepend(subtree);
    for (QWidget* w : widgets)
        wireOne(w);
    retranslate(subtree);
}

void PaintManager::wireOne(QWidget* w)
{
    if (w->property(kWired).toBool())
        return;
    // Set before the checks below, so a widget passed over for having no name stays passed over,
    // even if it is named later.
    w->setProperty(kWired, true);
    const bool caption = w->property(skin_property::kCaption).toBool();
    if (!caption && !isNamedControl(w))
        return;
    // An unnamed caption gets the filter so that it can drag the window, but goes no further, as
    // it has no name to notify under.
    w->installEventFilter(this);
    if (!isNamedControl(w))
        return;
    // A wheel alone never gives such a control the focus (a combo box takes it by default).
    if (turnsOnWheel(w))
        w->setFocusPolicy(Qt::StrongFocus);

    if (qobject_cast<QAbstractButton*>(w)) {
        wireButton(w);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        connect(slider, &QAbstractSlider::valueChanged, this, [this, slider](int value) {
            if (!silent())
                send(slider, ControlEvent::ValueChanged, SliderValue{value});
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // textEdited, unlike textChanged, is not emitted for setText(), which is why no silent()
        // check is needed here.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { send(edit, ControlEvent::TextChanged); });
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { send(edit, ControlEvent::Return); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        rememberComboIndex(*combo);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int index) {
            // The index is remembered even while silent, to keep the next "previous" right. If
            // code silently moves from 0 to 2 and the user then picks 1, the handler gets index 1
            // and previous 2.
            const int old = rememberComboIndex(*combo);
            if (!silent() && index != old)
                send(combo, ControlEvent::ItemSelect, ItemChange{index, old});
        });
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        rememberListRow(*list);
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
            // Same order as for the combo box: the remembered row is brought up to date first,
            // then silence and an unchanged row are filtered out.
            const int old = rememberListRow(*list);
            const int now = selectedListRow(*list);
            if (!silent() && now != old)
                send(list, ControlEvent::ItemSelect, ItemChange{now, old});
        });
    } else if (auto* palette = qobject_cast<ColorPaletteWidget*>(w)) {
        connect(palette, &ColorPaletteWidget::colorChanged, this,
                [this, palette](const QColor& color) { send(palette, ControlEvent::ColorChanged, picked(color)); });
        connect(palette, &ColorPaletteWidget::colorChangedButtonUp, this, [this, palette](const QColor& color) {
            send(palette, ControlEvent::ColorChangedButtonUp, picked(color));
        });
    }
}

// The caller has already checked that w is a QAbstractButton, which the static_cast relies on.
// Check boxes are finished early and so take no part in groups or SelectChanged.
void PaintManager::wireButton(QWidget* w)
{
    auto* button = static_cast<QAbstractButton*>(w);
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
            send(box, ControlEvent::Click);
            send(box, ControlEvent::CheckClick, Toggle{checked});
        });
        return;
    }
    const QString groupName = button->property(skin_property::kGroup).toString();
    if (!groupName.isEmpty()) {
        // Buttons with the same group name share one exclusive group across the whole manager,
        // whichever container they sit in. The group is made when its first button is wired.
        std::unique_ptr<QButtonGroup>& group = groups_[groupName];
        if (!group) {
            group = std::make_unique<QButtonGroup>();
            group->setExclusive(true);
        }
        // Must come before the isCheckable() test below, or a grouped button not yet checkable
        // would never report SelectChanged.
        button->setCheckable(true);
        group->addButton(button);
    }
    if (button->isCheckable()) {
        connect(button, &QAbstractButton::toggled, this, [this, button](bool on) {
            // toggled also fires for changes made from code, hence the silent() check. When the
            // user goes from option A to B in a group, A turns off and B on, but only B reports.
            if (!silent() && (on || !isExclusiveOption(button)))
                send(button, ControlEvent::SelectChanged, Toggle{on});
        });
    }
    connect(button, &QAbstractButton::clicked, this, [this, button] { send(button, ControlEvent::Click); });
}

// The nearest container wins, and the widget itself counts. The root's own property is read before
// the climb stops there.
std::string PaintManager::virtualWindowOf(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString name = w->property(skin_property::kVirtualWindow).toString();
        if (!name.isEmpty())
            return name.toStdString();
        if (w == root_.data())
            break;
    }
    return {};
}

void PaintManager::send(QWidget* sender, ControlEvent kind, Payload payload)
{
    if (!attached_ || !sender)
        return;
    Notification notification{kind, sender->objectName().toStdString(), Control(sender, this), virtualWindowOf(sender),
                              payload};
    if (!notification.virtualWindow.empty()) {
        // A registered pump takes the notification instead of the window's handler. If no pump has
        // that name, the window's handler gets it, with virtualWindow still filled in.
        if (const auto pump = virtualWindows_.find(notification.virtualWindow); pump != virtualWindows_.end()) {
            pump->second->notify(notification);
            return;
        }
    }
    // A copy, so that a handler that detaches this manager does not destroy what is running.
    if (Handler handler = handler_)
        handler(notification);
}

// Focus and pointer events are only reported and still reach the widget. Returning true, which
// hides the event from it, is left to caption drags and wheel turns.
bool PaintManager::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!attached_ || !w)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (isNamedControl(w))
            send(w, ControlEvent::SetFocus);
        break;
    case QEvent::FocusOut:
        if (isNamedControl(w))
            send(w, ControlEvent::KillFocus);
        break;
    case QEvent::Enter:
        if (isNamedControl(w))
            send(w, ControlEvent::MouseEnter);
        break;
    case QEvent::Leave:
        if (isNamedControl(w))
            send(w, ControlEvent::MouseLeave);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (w->property(skin_property::kCaption).toBool())
            return dragCaption(w, event);
        break;
    case QEvent::Wheel:
        return scrollPageInstead(w, static_cast<QWheelEvent*>(event));
    default: break;
    }
    return false;
}

bool PaintManager::dragCaption(QWidget* caption, QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* window = caption->window();
    const QPoint global = mouse->globalPosition().toPoint();
    // Even on a window that cannot be resized the double-click is consumed, and any drag begun by
    // its first press is dropped.
    if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
        dragging_ = nullptr;
        if (window->property(skin_property::kResizable).toBool())
            toggleMaximized(*window);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // The move starts once the pointer has moved, so that a double-click stays a click.
        dragging_ = caption;
        dragStart_ = global;
        // Where in the window it was grabbed. Pressed at (500, 300) with the frame at (400, 280),
        // the offset is (100, 20); with the pointer at (520, 310) the window then goes to (420,
        // 290).
        dragOffset_ = global - window->frameGeometry().topLeft();
        followPointer_ = false;
        return true;
    }
    if (dragging_ != caption)
        return false;
    if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        // Small movements are swallowed until the drag distance is reached: 3 right and 4 down
        // count as 7. Once following, the test is skipped, so the window can also be brought back
        // near its start.
        if (!followPointer_ && (global - dragStart_).manhattanLength() < QApplication::startDragDistance())
            return true;
        // The window manager moves it where it can (X11, Wayland); elsewhere we follow the pointer.
        if (!followPointer_) {
            if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove()) {
                // From here the system runs the move, so our own drag ends at once and does not
                // wait for a release.
                dragging_ = nullptr;
                return true;
            }
            // Stays set until the next press, so the system is asked only once per drag.
            followPointer_ = true;
        }
        window->move(global - dragOffset_);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        dragging_ = nullptr;
        return true;
    }
    return false;
}

} // namespace kestrova::ui
