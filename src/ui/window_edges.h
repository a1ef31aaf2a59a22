#pragma once
// The edges of a window without the window manager's frame: thin strips along its four sides
// that resize it from each side and, near their ends, from each corner, as a decorated window
// would. The window manager does the resizing where it can (X11, Wayland) and keeps the
// window's minimum size; elsewhere the strips follow the pointer themselves.

#include <QPointer>
#include <QWidget>

#include <array>

namespace kestrova::ui {

// Maximised windows go back to their size before; others are maximised.
void toggleMaximized(QWidget& window);

class WindowEdges {
public:
    // The strips become children of window, above what it holds now.
    explicit WindowEdges(QWidget& window);

    // Follows the window's size; hides the strips while the window fills the screen.
    void update();

    // How far in from the window's border the strips reach, and how long a corner is.
    static constexpr int kThickness = 5;
    static constexpr int kCornerLength = 16;

private:
    QWidget& window_;
    std::array<QPointer<QWidget>, 4> strips_;
};

} // namespace kestrova::ui
