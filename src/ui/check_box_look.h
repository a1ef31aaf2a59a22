#pragma once
// How a check box or radio button looks in each of its states: the box round it, its indicator
// and its text; a section header ("class" section-header) folds a section with a chevron instead
// of a box.

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStyle>

class QPalette;
class QWidget;

namespace kestrova::ui {

struct CheckBoxLook {
    QColor fill;
    QColor line;
    QMargins padding{4, 2, 4, 2};
    int spacing = 8;
    // The indicator's contents, its line and fill; a chevron when chevron names one.
    QSize indicator{14, 14};
    int indicatorLine = 1;
    QColor indicatorFill;
    QColor indicatorLineColour;
    int indicatorRadius = 3;
    QString chevron;
    QColor text;
    int weight = 0;

    QMargins box() const { return padding + QMargins(1, 1, 1, 1); }
    QSize indicatorBox() const { return indicator + QSize(2 * indicatorLine, 2 * indicatorLine); }
};

bool drawsCheckBox(const QWidget* widget);

CheckBoxLook checkBoxLook(const QWidget& widget, QStyle::State state, const QPalette& palette);

} // namespace kestrova::ui
