#pragma once
// The settings' groups side by side when the page is wide enough: "Buttons and macros" (with
// the mouse drawing) moves up beside Performance and the lighting and sensor column, so that a
// wide window shows the whole page without scrolling; a narrower one has it below them again.

#include <QBoxLayout>
#include <QObject>
#include <QPointer>
#include <QScrollArea>

#include <memory>

namespace kestrova {

class SettingsColumns final : public QObject {
public:
    // Null when the page's skin lacks one of the parts; that skin keeps its own layout.
    static std::unique_ptr<SettingsColumns> attach(QWidget& page);
    SettingsColumns(QScrollArea& area, QBoxLayout& top, QBoxLayout& column, QWidget& buttons);

    bool sideBySide() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QPointer<QScrollArea> area_;
    QPointer<QBoxLayout> top_;    // Performance beside the lighting and sensor column
    QPointer<QBoxLayout> column_; // that row above everything else
    QPointer<QWidget> buttons_;
};

} // namespace kestrova
