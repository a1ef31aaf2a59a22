#pragma once
// Whether every text of a window is shown whole: each visible label, button, check box and combo
// box has room in its contents for its text, as the style lays it out. A text that does not fit
// is elided or cut when drawn.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <string>
#include <vector>

namespace kestrova::test {

inline std::string describeWidget(const QWidget& w, const QString& text, int need, int room)
{
    return w.objectName().toStdString() + " \"" + text.toStdString() + "\": needs " + std::to_string(need) +
           " px, has " + std::to_string(room);
}

// The texts of root's visible controls that do not fit, one line each.
inline std::vector<std::string> textsThatDoNotFit(QWidget& root)
{
    std::vector<std::string> cut;
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&root) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || Qt::mightBeRichText(text))
                continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (need > label->height())
                    cut.push_back(describeWidget(*label, text, need, label->height()) + " (height)");
            } else if (const int need = fm.horizontalAdvance(text); need > room.width()) {
                cut.push_back(describeWidget(*label, text, need, room.width()));
            }
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = push->text();
            option.icon = push->icon();
            option.iconSize = push->iconSize();
            const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
            const int need = fm.horizontalAdvance(push->text()) + (push->icon().isNull() ? 0 : push->iconSize().width() + 4);
            if (need > room.width())
                cut.push_back(describeWidget(*push, push->text(), need, room.width()));
        } else if (auto* box = qobject_cast<QAbstractButton*>(w)) {
            if (box->text().isEmpty())
                continue;
            if (box->sizeHint().width() > box->width())
                cut.push_back(describeWidget(*box, box->text(), box->sizeHint().width(), box->width()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.currentText = combo->currentText();
            option.subControls = QStyle::SC_All;
            const QRect room =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i) {
                const int need = fm.horizontalAdvance(combo->itemText(i));
                if (need > room.width())
                    cut.push_back(describeWidget(*combo, combo->itemText(i), need, room.width()));
            }
        }
    }
    return cut;
}

} // namespace kestrova::test
