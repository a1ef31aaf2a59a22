#pragma once
// How a push button looks in each of its states, by the kinds the skins give it in its "class"
// property (primary, title-button, close, link, device-tab, segment, key-function, fixed). Later
// and more particular kinds win over earlier and general ones, as in a style sheet.

#include <QColor>
#include <QMargins>
#include <QStyle>

class QPalette;
class QWidget;

namespace kestrova::ui {

struct PushButtonLook {
    QColor fill;
    QColor line;
    QMargins lineWidths{1, 1, 1, 1};
    int radius = 6;
    QMargins padding{14, 6, 14, 6};
    QColor text;
    int points = 0;
    int weight = 0;
    bool underline = false;
    bool alignLeft = false;
    // Sizes of the contents (padding and lines come on top); 0 leaves them as they are.
    int minWidth = 0;
    int minHeight = 18;
    int maxWidth = 0;
    int maxHeight = 0;

    QMargins box() const { return padding + lineWidths; }
};

// Whether the program's style draws button (a swatch shows a colour the style sheet sets).
bool drawsPushButton(const QWidget* button);

PushButtonLook pushButtonLook(const QWidget& button, QStyle::State state, bool isDefault, const QPalette& palette);

} // namespace kestrova::ui
