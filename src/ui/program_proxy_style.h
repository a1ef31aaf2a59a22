#pragma once
// The program's texts and surfaces drawn by the widget style itself rather than by style sheet
// rules matched per widget: the size, weight and colour of each kind of text, the room around
// it, and the fills and lines of windows, title bars and cards, chosen by a widget's name or its
// "class" property as the skins give them, and the push buttons, check boxes and radio buttons
// in every state. The style sheet keeps the other controls.

#include <QIcon>
#include <QProxyStyle>

#include <map>

class QStyleOptionButton;

namespace kestrova::ui {

class ProgramProxyStyle : public QProxyStyle {
public:
    // Takes ownership of base.
    explicit ProgramProxyStyle(QStyle* base);

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;

private:
    void drawCheckBox(const QStyleOptionButton& option, QPainter& painter, const QWidget& widget) const;
    const QIcon& chevronIcon(const QString& file) const;

    // The section headers' chevrons, read once each.
    mutable std::map<QString, QIcon> chevrons_;
};

} // namespace kestrova::ui
