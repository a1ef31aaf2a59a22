#pragma once
// The mouse drawn from above with one callout button per mouse button, each joined by a line to
// its place on the drawing. The skin says everything about it: the drawing and its size, the
// callouts' names (a prefix and the button's number: "ms_5_btn_key_1"), where each callout
// stands and what it points at, how many of them can be clicked (the rest only show their
// function), and, through the style sheet, its colours. The callouts are ordinary push buttons,
// so the window finds and wires them by name like any skin control. The hovered callout and the
// one whose menu is open are drawn in the accent colour. UI thread only.

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QPushButton;
class QSvgRenderer;

namespace kestrova::ui {

class MouseViewWidget : public QWidget {
    Q_OBJECT
    // The drawing, relative to the skin folder, and the size of its own units.
    Q_PROPERTY(QString drawing READ drawing WRITE setDrawing)
    Q_PROPERTY(QSizeF drawingsize READ drawingSize WRITE setDrawingSize)
    // The callouts' names: this prefix and the button's number.
    Q_PROPERTY(QString calloutname READ calloutName WRITE setCalloutName)
    // Buttons 1 to clickable open a menu; the others only show their function.
    Q_PROPERTY(int clickable READ clickable WRITE setClickable)
    // One item per button, separated by ';': "button column row x,y", the column L or R, the row
    // from 0 at the top, and x,y the button's place on the drawing in its own units. The columns
    // are ordered from the front of the mouse to the back, so that no two lines cross.
    Q_PROPERTY(QString callouts READ callouts WRITE setCallouts)
    Q_PROPERTY(QColor lineColour READ lineColour WRITE setLineColour)
    Q_PROPERTY(QColor accentColour READ accentColour WRITE setAccentColour)
    Q_PROPERTY(QColor badgeColour READ badgeColour WRITE setBadgeColour)
    Q_PROPERTY(QColor numberColour READ numberColour WRITE setNumberColour)
public:
    explicit MouseViewWidget(QString skinFolder, QWidget* parent = nullptr);
    ~MouseViewWidget() override;

    QString drawing() const { return drawing_; }
    void setDrawing(const QString& path);
    bool hasDrawing() const;
    QSizeF drawingSize() const { return drawingSize_; }
    void setDrawingSize(QSizeF size);
    QString calloutName() const { return calloutName_; }
    void setCalloutName(const QString& prefix);
    int clickable() const { return clickable_; }
    void setClickable(int count);
    QString callouts() const { return calloutsText_; }
    void setCallouts(const QString& places);
    QColor lineColour() const { return line_; }
    void setLineColour(const QColor& c) { line_ = c; update(); }
    QColor accentColour() const { return accent_; }
    void setAccentColour(const QColor& c) { accent_ = c; update(); }
    QColor badgeColour() const { return badge_; }
    void setBadgeColour(const QColor& c) { badge_ = c; update(); }
    QColor numberColour() const { return number_; }
    void setNumberColour(const QColor& c) { number_ = c; update(); }

    // The callout of a button the skin placed; null for any other number.
    QPushButton* callout(int button) const;
    // Marks a button as the one whose menu is open; 0 marks none.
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
    struct Place {
        int button = 0;
        bool rightColumn = false;
        int row = 0;
        QPointF anchor;
        QPointer<QPushButton> callout;
    };

    QRectF drawingRect() const;
    QPointF anchorOnScreen(const Place& place) const;
    int rows() const;
    void dressCallouts();
    void placeCallouts();
    void setHovered(int button);

    QString skinFolder_;
    QString drawing_;
    QSizeF drawingSize_{1, 1};
    QString calloutName_;
    int clickable_ = 0;
    QString calloutsText_;
    std::vector<Place> places_;
    QColor line_;
    QColor accent_;
    QColor badge_;
    QColor number_;
    std::unique_ptr<QSvgRenderer> renderer_;
    // The drawing rendered once for the widget's size: the page repaints whole when its texts
    // change, and rendering the vector drawing each time was a large share of that.
    QPixmap picture_;
    int open_ = 0;
    int hovered_ = 0;
};

} // namespace kestrova::ui
