#pragma once
// The text a control shows, whatever kind of widget the skin made it: a label's or button's
// text, an edit's contents, a group box's title. Widgets without a text show nothing.

#include <QString>
#include <QWidget>

namespace kestrova::ui {

QString shownText(const QWidget* widget);
void showText(QWidget* widget, const QString& text);

} // namespace kestrova::ui
