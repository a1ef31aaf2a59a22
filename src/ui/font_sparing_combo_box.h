#pragma once
// The skins' combo box. It measures an item whose text its own font cannot draw (a language's
// native name in another script) as that many wide letters of its own font instead: measured
// for the box's width, such a name would load a whole fallback font at every start (the CJK one
// is megabytes that stay for the whole run), for a list most users never open. The items keep
// their texts; the font comes when the list is opened or the item is shown.

#include <QComboBox>

namespace kestrova::ui {

class FontSparingComboBox final : public QComboBox {
public:
    explicit FontSparingComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    template <typename Measure>
    QSize measuredInOwnFont(Measure measure) const;
};

} // namespace kestrova::ui
