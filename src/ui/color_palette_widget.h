#pragma once
// The colour palette of the colour dialog: a hue (across) by saturation (down) field and a
// brightness strip under it. The selected colour set from code is kept exactly; picking with the
// mouse or the keys composes it from hue, saturation and brightness.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace kestrova::ui {

class ColorPaletteWidget : public QWidget {
    Q_OBJECT
public:
    explicit ColorPaletteWidget(QWidget* parent = nullptr);

    QColor selectedColor() const { return color_; }
    // Sends no signal: only the user's picks do.
    void setSelectedColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // While the user drags (and for each key step).
    void colorChanged(const QColor& color);
    // When the user lets go of the mouse button (and after each key step).
    void colorChangedButtonUp(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Drag { None, Field, Strip };

    QRect fieldRect() const;
    QRect stripRect() const;
    void pick(QPoint position);
    void compose();
    void step(int hueStep, int saturationStep, int valueStep);

    int hue_ = 0;          // 0 to 359
    int saturation_ = 255; // 0 to 255
    int value_ = 255;      // 0 to 255
    QColor color_{255, 0, 0};
    QImage field_;
    Drag drag_ = Drag::None;
};

} // namespace kestrova::ui
