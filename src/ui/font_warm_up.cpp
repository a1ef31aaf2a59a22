#include "ui/font_warm_up.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include "common/thread_name.h"

namespace kestrova::ui {

FontWarmUp::FontWarmUp(QString texts)
    : thread_([texts = std::move(texts)] {
          nameThisThread("font-warm-up");
          QFontDatabase::families();
          if (!texts.isEmpty())
              QFontMetrics(QGuiApplication::font()).horizontalAdvance(texts);
      })
{
}

} // namespace kestrova::ui
