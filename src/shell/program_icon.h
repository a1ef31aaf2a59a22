#pragma once
// The program's icon, drawn rather than loaded, so that it is sharp at every size and scale.

#include <QIcon>
#include <QPixmap>

namespace kestrova {

// The icon at the usual sizes, for the windows and the tray.
QIcon programIcon();
// One picture of logicalSize by logicalSize device-independent pixels for a screen with the
// given pixel ratio.
QPixmap programPixmap(int logicalSize, qreal devicePixelRatio);

} // namespace kestrova
