#include "ui/in_window_hook.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <array>
#include <utility>

#include "platform/evdev_scan_codes.h"

namespace kestrova::ui {

namespace {

// Qt's keys that are not letters or digits, by the virtual key of the same meaning (the
// punctuation keys by their US place, as Qt gives no position for them).
constexpr auto kQtKeys = std::to_array<std::pair<int, VirtualKey>>({
    {Qt::Key_Escape, VK_ESCAPE},         {Qt::Key_Tab, VK_TAB},             {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},        {Qt::Key_Return, VK_RETURN},       {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},         {Qt::Key_Delete, VK_DELETE},       {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},        {Qt::Key_Home, VK_HOME},           {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},             {Qt::Key_Up, VK_UP},               {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},             {Qt::Key_PageUp, VK_PRIOR},        {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_LSHIFT},          {Qt::Key_Control, VK_LCONTROL},    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},          {Qt::Key_Super_R, VK_RWIN},        {Qt::Key_Alt, VK_LMENU},
    {Qt::Key_AltGr, VK_RMENU},           {Qt::Key_CapsLock, VK_CAPITAL},    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},     {Qt::Key_Menu, VK_APPS},           {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Minus, VK_OEM_MINUS},       {Qt::Key_Equal, VK_OEM_PLUS},      {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BracketRight, VK_OEM_6},    {Qt::Key_Backslash, VK_OEM_5},     {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Apostrophe, VK_OEM_7},      {Qt::Key_QuoteLeft, VK_OEM_3},     {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Period, VK_OEM_PERIOD},     {Qt::Key_Slash, VK_OEM_2},         {Qt::Key_Less, VK_OEM_102},
});

// The keypad's keys, when Qt marks the event as coming from the keypad.
constexpr auto kQtKeypadKeys = std::to_array<std::pair<int, VirtualKey>>({
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},       {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL},  {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
});

template <std::size_t N>
VirtualKey lookUp(const std::array<std::pair<int, VirtualKey>, N>& table, int key)
{
    for (const auto& [qtKey, virtualKey] : table)
        if (qtKey == key)
            return virtualKey;
    return 0;
}

VirtualKey virtualKeyOfQtKey(const QKeyEvent& event)
{
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<VirtualKey>(key - Qt::Key_0);
        if (const VirtualKey keypad = lookUp(kQtKeypadKeys, key))
            return keypad;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<VirtualKey>(key); // the same numbers as the virtual keys
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<VirtualKey>(key - Qt::Key_F1);
    return lookUp(kQtKeys, key);
}

// Window systems whose native scan code is the evdev code plus 8.
bool nativeScanCodeIsEvdev()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

VirtualKey virtualKeyOf(const QKeyEvent& event, const KeyboardLayout& layout)
{
    return virtualKeyOf(event, layout, nativeScanCodeIsEvdev() ? NativeScanCodes::Evdev : NativeScanCodes::Unknown);
}

VirtualKey virtualKeyOf(const QKeyEvent& event, const KeyboardLayout& layout, NativeScanCodes native)
{
    if (native == NativeScanCodes::Evdev && event.nativeScanCode() > kXkbKeycodeOffset) {
        const ScanCode scan = scanCodeFromEvdev(event.nativeScanCode() - kXkbKeycodeOffset);
        if (const VirtualKey byLayout = layout.scanCodeToVirtualKey(scan))
            return byLayout;
        if (const VirtualKey byPlace = fixedVirtualKey(scan))
            return byPlace;
    }
    return virtualKeyOfQtKey(event);
}

InWindowHook::InWindowHook(const KeyboardLayout& layout) : layout_(layout) {}

InWindowHook::~InWindowHook()
{
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void InWindowHook::watch(QWidget* window)
{
    window_ = window;
    // On the application, so that events for any widget of the window are seen before the
    // widget acts on them.
    if (!filtering_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        filtering_ = true;
    }
}

void InWindowHook::removeMouseHook() { mouseEnabled_ = false; }

void InWindowHook::installHook(HookEventCallback post) { post_ = std::move(post); }

void InWindowHook::removeHook()
{
    post_ = nullptr;
    keysEnabled_ = false;
}

bool InWindowHook::inWatchedWindow(QObject* object) const
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && window_ && (widget == window_ || window_->isAncestorOf(widget));
}

bool InWindowHook::eventFilter(QObject* watched, QEvent* event)
{
    if (!post_ || !inWatchedWindow(watched))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no shortcut of the window fires while keys are captured.
        if (keysEnabled_)
            event->accept();
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keysEnabled_ && onKey(static_cast<const QKeyEvent&>(*event), event->type() == QEvent::KeyRelease);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        if (mouseEnabled_)
            onMouseButton(static_cast<const QMouseEvent&>(*event), event->type() == QEvent::MouseButtonRelease);
        return false;
    default: return false;
    }
}

bool InWindowHook::onKey(const QKeyEvent& event, bool up)
{
    const VirtualKey key = virtualKeyOf(event, layout_);
    // A key without a virtual key is reported as 0, as the module does; the receiver finds no
    // key for it.
    const HookEventCallback post = post_; // the receiver may remove the hook
    post(HookKey{key, !up});
    return true;
}

void InWindowHook::onMouseButton(const QMouseEvent& event, bool up)
{
    // A press the widget ignores goes on to its parent through this filter again: report once.
    if (&event == lastMouseEvent_ && event.timestamp() == lastMouseTime_)
        return;
    lastMouseEvent_ = &event;
    lastMouseTime_ = event.timestamp();
    HookButtonId button = HookButtonId::Left;
    switch (event.button()) {
    case Qt::LeftButton: button = HookButtonId::Left; break;
    case Qt::RightButton: button = HookButtonId::Right; break;
    case Qt::MiddleButton: button = HookButtonId::Middle; break;
    case Qt::BackButton: button = HookButtonId::Back; break;
    case Qt::ForwardButton: button = HookButtonId::Forward; break;
    default: return;
    }
    const HookEventCallback post = post_;
    post(HookButton{button, !up});
}

} // namespace kestrova::ui
