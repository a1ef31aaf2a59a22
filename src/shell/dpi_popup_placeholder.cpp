#include "shell/dpi_popup_placeholder.h"

namespace kestrova {

namespace {

// Where the popup sits: this far from the right and bottom edges of the work area, this size.
constexpr int kRightInset = 210;
constexpr int kBottomInset = 60;
constexpr int kWidth = 200;
constexpr int kHeight = 50;

} // namespace

CDpiPopupPlaceholder::CDpiPopupPlaceholder(ui::ResourceManager& resources, QString text)
    : WindowImplBase(resources), text_(std::move(text))
{
}

void CDpiPopupPlaceholder::initWindow()
{
    label_ = paintManager().find<ui::Label>("dpi_label");
    if (!label_)
        return;
    label_.setText(text_);
    const QRect area = ui::primaryWorkArea();
    setWindowRect(QRect(area.left() + area.width() - kRightInset, area.top() + area.height() - kBottomInset, kWidth,
                        kHeight));
}

void CDpiPopupPlaceholder::setText(const QString& text)
{
    text_ = text;
    label_.setText(text);
}

} // namespace kestrova
