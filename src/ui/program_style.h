#pragma once
// The look of every window the program opens, its own and Qt's (file dialogs, message boxes):
// one widget style, a dark palette that the style sheet's colours agree with, the text size, and
// the skin folder's style sheet over them. A window that the style sheet does not name still
// draws with the palette, so no dialog ever shows light text on a light ground.

#include <QPalette>
#include <QString>

#include "ui/ui_status.h"

class QApplication;

namespace kestrova::ui {

inline constexpr char kStyleSheetFile[] = "kestrova.qss";

// The palette the style sheet is drawn for; every text role stands out from its ground by at
// least 4.5:1, in the active, inactive and disabled groups.
QPalette programPalette();

// Sets the style, the palette and the font, then the style sheet of skinFolder. A style sheet
// that cannot be read gives the failure; the style, the palette and the font are set all the same.
UiStatus applyProgramStyle(QApplication& app, const QString& skinFolder);

} // namespace kestrova::ui
