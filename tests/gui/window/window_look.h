#pragma once
// What the window suite shares: every test runs with the program's own style (set once for the
// suite, as the program sets it at start), and pictures of windows for the contrast check.

#include <QImage>
#include <QWidget>

#include "support/text_contrast.h"

namespace kestrova::test {

inline Picture pictureOf(QWidget& widget)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB888);
    Picture picture{image.width(), image.height(), {}};
    picture.pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            picture.pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    }
    return picture;
}

} // namespace kestrova::test
