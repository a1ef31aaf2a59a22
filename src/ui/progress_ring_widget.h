#pragma once
// A ring that spins while it is shown (busy, the default) or fills to a percentage. It animates
// only while visible, so a hidden ring costs nothing.

#include <QBasicTimer>
#include <QWidget>

namespace kestrova::ui {

class ProgressRingWidget : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRingWidget(QWidget* parent = nullptr);

    // 0 to 100 fills the ring; a negative value makes it spin.
    void setValue(int value);
    int value() const { return value_; }

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void updateAnimation();

    int value_ = -1;
    int angle_ = 0;
    QBasicTimer animation_;
};

} // namespace kestrova::ui
