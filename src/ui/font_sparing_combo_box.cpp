#include "ui/font_sparing_combo_box.h"

#include <QRawFont>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrova::ui {

template <typename Measure>
QSize FontSparingComboBox::measuredInOwnFont(Measure measure) const
{
    // The font itself, without the fallbacks that QFontMetrics would load to find a character.
    const QRawFont own = QRawFont::fromFont(font());
    QAbstractItemModel* items = model();
    std::vector<std::pair<QModelIndex, QVariant>> foreign;
    for (int row = 0; row < count(); ++row) {
        const QList<uint> characters = itemText(row).toUcs4();
        if (!std::all_of(characters.begin(), characters.end(), [&](uint c) { return own.supportsCharacter(c); })) {
            const QModelIndex index = items->index(row, modelColumn(), rootModelIndex());
            foreign.emplace_back(index, items->data(index, Qt::DisplayRole));
        }
    }
    if (foreign.empty())
        return measure();
    // For the measure only, and unseen: the box and its list hear nothing of the stand-ins.
    const QSignalBlocker quiet(items);
    // A character of another script is about one em wide, as a W is.
    for (const auto& [index, text] : foreign)
        items->setData(index, QString(text.toString().toUcs4().size(), QLatin1Char('W')), Qt::DisplayRole);
    const QSize size = measure();
    for (const auto& [index, text] : foreign)
        items->setData(index, text, Qt::DisplayRole);
    return size;
}

QSize FontSparingComboBox::sizeHint() const
{
    return measuredInOwnFont([this] { return QComboBox::sizeHint(); });
}

QSize FontSparingComboBox::minimumSizeHint() const
{
    return measuredInOwnFont([this] { return QComboBox::minimumSizeHint(); });
}

} // namespace kestrova::ui
