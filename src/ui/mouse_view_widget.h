#pragma once
// The mouse drawn from above with one callout button per mouse button ("ms_5_btn_key_1" to
// "ms_5_btn_key_18"), each joined by a line to its place on the drawing. The callouts are
// ordinary push buttons, so the window finds and wires them by name like any skin control; the
// first twelve can be clicked, the rest only show their function. The hovered callout and the
// one whose menu is open are drawn in the accent colour. UI thread only.

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QPushButton;
class QSvgRenderer;

namespace kestrova::ui {

class MouseViewWidget : public QWidget {
    Q_OBJECT
    // The drawing, relative to the skin folder.
    Q_PROPERTY(QString drawing READ drawing WRITE setDrawing)
public:
    static constexpr int kButtonCount = 18;
    static constexpr int kClickableButtons = 12;

    explicit MouseViewWidget(QString skinFolder, QWidget* parent = nullptr);
    ~MouseViewWidget() override;

    QString drawing() const { return drawing_; }
    void setDrawing(const QString& path);
    bool hasDrawing() const;

    // The callout of button 1 to 18; null for any other number.
    QPushButton* callout(int button) const;
    // Marks button 1 to 18 as the one whose menu is open; 0 marks none.
    void setOpenButton(int button);
    int openButton() const { return open_; }
    int hoveredButton() const { return hovered_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRectF drawingRect() const;
    QPointF anchorOnScreen(int button) const;
    void placeCallouts();
    void setHovered(int button);

    QString skinFolder_;
    QString drawing_;
    std::unique_ptr<QSvgRenderer> renderer_;
    // The drawing rendered once for the widget's size: the page repaints whole when its texts
    // change, and rendering the vector drawing each time was a large share of that.
    QPixmap picture_;
    std::array<QPointer<QPushButton>, kButtonCount> callouts_{};
    int open_ = 0;
    int hovered_ = 0;
};

} // namespace kestrova::ui
