#pragma once
// Whether every text of a window is shown whole: each visible label, button, check box and combo
// box has room in its contents for its text, as the style lays it out. A text that does not fit
// is elided or cut when drawn.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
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

// How wide the ink of a button's text is as drawn now: the columns of the middle half of its
// rows that stand out from the button's own colour.
inline int inkWidth(QPushButton& button)
{
    const QImage image = button.grab().toImage();
    const QColor ground = image.pixelColor(image.width() / 2, 2);
    int left = image.width(), right = -1;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue()) > 120) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right < 0 ? 0 : right - left + 1;
}

// The texts of root's visible choice buttons (checkable push buttons) that are cut when the
// button is the one chosen: the chosen state may be styled otherwise (a bolder font) than the
// state the layout measured. Each is chosen in turn, without notifying anyone, and drawn at its
// size and much wider; text that is wider in the wide one was cut. The chosen states and sizes
// are put back afterwards.
inline std::vector<std::string> choicesCutWhenChosen(QWidget& root)
{
    std::vector<std::string> cut;
    const QList<QPushButton*> buttons = root.findChildren<QPushButton*>();
    std::vector<bool> chosen;
    for (QPushButton* b : buttons)
        chosen.push_back(b->isChecked());
    for (QPushButton* b : buttons) {
        if (!b->isCheckable() || b->text().isEmpty() || !b->isVisibleTo(&root))
            continue;
        {
            const QSignalBlocker quiet(b);
            b->setChecked(true);
        }
        const QSize size = b->size();
        const int drawn = inkWidth(*b);
        b->resize(size.width() + 200, size.height());
        const int whole = inkWidth(*b);
        b->resize(size);
        if (whole > drawn + 1)
            cut.push_back(b->objectName().toStdString() + " \"" + b->text().toStdString() + "\" chosen: " +
                          std::to_string(drawn) + " px of its " + std::to_string(whole) + " px shown");
    }
    // The chosen first, which in an exclusive group unchooses the others.
    for (bool state : {true, false})
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (chosen[static_cast<std::size_t>(i)] == state) {
                const QSignalBlocker quiet(buttons[i]);
                buttons[i]->setChecked(state);
            }
    return cut;
}

// Both checks over root, one line per text cut; empty when every text shows whole.
inline std::string textsCut(QWidget& root)
{
    std::string lines;
    for (const std::vector<std::string>& found : {textsThatDoNotFit(root), choicesCutWhenChosen(root)})
        for (const std::string& line : found)
            lines += line + "\n";
    return lines;
}

} // namespace kestrova::test
