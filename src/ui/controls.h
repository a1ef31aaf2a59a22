#pragma once
// Typed references for every kind of control the windows use. Get them from the paint manager
// (manager.find<Slider>("ms_5_slider_brightness")). A reference whose control is missing, or is
// not of that kind, does nothing for the operations of the kind.
//
// Kinds and the Qt widgets a skin may use for them:
//   Button       any push or tool button          Option     radio button, or checkable button
//   CheckBox     QCheckBox                        Slider     QSlider (any QAbstractSlider)
//   Progress     QProgressBar                     Edit       QLineEdit
//   Combo        QComboBox                        TabLayout  QStackedWidget or QTabWidget
//   Label        QLabel                           Container  any widget; scrolls if it is (or
//   ColorPalette ColorPalette (our widget)                   sits in) a scroll area
//   ProgressRing ProgressRing (our widget)        List       QListWidget (list_control.h)

#include <QString>

#include <cstdint>

#include "ui/control.h"

namespace kestrova::ui {

class Button : public Control {
public:
    Button() = default;
    explicit Button(const Control& control) : Control(control) {}
};

class Label : public Control {
public:
    Label() = default;
    explicit Label(const Control& control) : Control(control) {}
};

class Container : public Control {
public:
    Container() = default;
    explicit Container(const Control& control) : Control(control) {}
    // Scrolls to the bottom, after the layout has taken in controls just shown.
    void scrollToEnd();
    // How far down it is scrolled, in pixels (0 when it cannot scroll).
    int scrollPosition() const;
    // Scrolls that far down, or as far as it goes, after the layout has taken in controls just
    // shown.
    void scrollTo(int position);
};

class Option : public Control {
public:
    Option() = default;
    explicit Option(const Control& control) : Control(control) {}
    bool isSelected() const;
    // Selecting unselects the other options of the group. Notify::Yes sends SelectChanged
    // when the state changes.
    void setSelected(bool selected, Notify notify);
    void select(Notify notify) { setSelected(true, notify); }
    QString group() const;
};

class CheckBox : public Control {
public:
    CheckBox() = default;
    explicit CheckBox(const Control& control) : Control(control) {}
    bool isChecked() const;
    // Notify::Yes sends CheckClick when the state changes.
    void setChecked(bool checked, Notify notify);
};

class Slider : public Control {
public:
    Slider() = default;
    explicit Slider(const Control& control) : Control(control) {}
    int value() const;
    // Never notifies; values outside the range are clamped by the slider.
    void setValue(int value);
    int minimum() const;
    int maximum() const;
    void setRange(int minimum, int maximum);
};

class Progress : public Control {
public:
    Progress() = default;
    explicit Progress(const Control& control) : Control(control) {}
    int value() const;
    void setValue(int value);
    void setRange(int minimum, int maximum);
};

class Edit : public Control {
public:
    Edit() = default;
    explicit Edit(const Control& control) : Control(control) {}
    // Selects from start to end (character positions; -1 is the end of the text). start == end
    // puts the caret there.
    void setSelection(int start, int end);
    void moveCaretToEnd() { setSelection(-1, -1); }
    int caretPosition() const;
    void setMaxLength(int length);
    void setReadOnly(bool readOnly);
};

class Combo : public Control {
public:
    Combo() = default;
    explicit Combo(const Control& control) : Control(control) {}
    int count() const;
    int currentIndex() const;
    // index -1 clears the selection; another index outside the items changes nothing and gives
    // false. Notify::Yes sends ItemSelect when the selection changes.
    bool select(int index, Notify notify);
    void addItem(const QString& text);
    QString itemText(int index) const;
    void setItemText(int index, const QString& text);
    void clear();
};

class TabLayout : public Control {
public:
    TabLayout() = default;
    explicit TabLayout(const Control& control) : Control(control) {}
    int pageCount() const;
    int currentPage() const;
    // An index outside the pages changes nothing and gives false.
    bool selectPage(int index);
};

class ColorPalette : public Control {
public:
    ColorPalette() = default;
    explicit ColorPalette(const Control& control) : Control(control) {}
    // ARGB; the palette's colours are always opaque.
    std::uint32_t selectedColor() const;
    void setSelectedColor(std::uint32_t argb);
};

class ProgressRing : public Control {
public:
    ProgressRing() = default;
    explicit ProgressRing(const Control& control) : Control(control) {}
    // 0 to 100, or -1 to spin.
    void setValue(int value);
    int value() const;
};

} // namespace kestrova::ui
