#include "ui/check_box_look.h"

#include <QCheckBox>
#include <QPalette>
#include <QRadioButton>

#include "ui/program_colours.h"

namespace kestrova::ui {

bool drawsCheckBox(const QWidget* widget)
{
    return qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
}

CheckBoxLook checkBoxLook(const QWidget& widget, QStyle::State state, const QPalette& palette)
{
    using namespace colour;
    const bool enabled = state & QStyle::State_Enabled;
    const bool hover = enabled && (state & QStyle::State_MouseOver);
    const bool checked = state & QStyle::State_On;
    const bool radio = qobject_cast<const QRadioButton*>(&widget);
    const bool sectionHeader = !radio && widget.property("class").toString().split(QLatin1Char(' ')).contains(
                                             QLatin1String("section-header"));

    CheckBoxLook look;
    look.fill = look.line = QColor(Qt::transparent);
    look.text = palette.color(QPalette::WindowText);
    look.indicatorFill = palette.color(QPalette::Base);
    look.indicatorLineColour = QColor(kIndicatorLine);
    look.indicatorRadius = radio ? 8 : 3;
    if (state & QStyle::State_HasFocus)
        look.line = QColor(kAccentHover);
    if (hover)
        look.indicatorLineColour = QColor(kAccentHover);
    if (checked)
        look.indicatorFill = look.indicatorLineColour = QColor(kAccent);
    if (!enabled)
        look.text = QColor(kDisabledText);
    // A section header is a quiet title that folds its section: a chevron that points at the
    // title while the section is folded and down into it while it is open, never a box that
    // reads as a setting.
    if (sectionHeader) {
        look.weight = 600;
        look.text = palette.color(QPalette::WindowText);
        look.padding = {4, 4, 4, 4};
        if (hover)
            look.fill = QColor(kSectionHover);
        look.indicator = {12, 12};
        look.indicatorLine = 0;
        look.indicatorFill = QColor(Qt::transparent);
        look.chevron = checked ? QStringLiteral("skin:images/chevron-down.svg")
                               : QStringLiteral("skin:images/chevron-right.svg");
    }
    return look;
}

} // namespace kestrova::ui
