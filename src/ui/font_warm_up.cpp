/*
 * Fills Qt's font database from a separate thread; the returned list itself is not needed.
 */
#include "ui/font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#include "common/thread_name.h"

namespace kestrova::ui {

FontWarmUp::FontWarmUp()
    : thread_([] {
          nameThisThread("font-warm-up");
          QFontDatabase::families();
      })
{
}

} // namespace kestrova::ui
