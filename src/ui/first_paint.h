#pragma once
// Work that has no part in a window's first frame, such as an icon theme's lookup, run once that
// frame is out. A task merely posted at show time runs before it: the first paint waits for the
// display to expose the window, and the event loop takes posted work meanwhile.

#include <QWidget>

#include <functional>

namespace kestrova::ui {

// Runs task on the UI thread once widget has been painted for the first time, or after
// latestMs when it has not been by then (a window the display never exposes); once only, and
// not at all when the widget goes first.
void afterFirstPaint(QWidget& widget, std::function<void()> task, int latestMs = 1000);

} // namespace kestrova::ui
