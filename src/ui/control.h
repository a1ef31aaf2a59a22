#pragma once
// A reference to one control of a window, found by name through the paint manager. A reference
// to a control the skin does not have (or that is gone) is empty: every operation on it does
// nothing and every query gives a neutral value, so window code never dereferences a null.
//
// Texts: with resource text on, the text set is a language key and the control shows the key's
// text in the current language, again after every language change.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/control_events.h"
#include "ui/notification_payload.h"

namespace kestrova::ui {

class PaintManager;

// Whether a change made from code sends the notification a user's change would send.
enum class Notify : bool { No, Yes };

class Control {
public:
    Control() = default;
    Control(QWidget* widget, PaintManager* manager);

    bool valid() const { return !widget_.isNull(); }
    explicit operator bool() const { return valid(); }
    std::string name() const;
    // The Qt widget, for what this layer does not wrap; null for an empty reference.
    QWidget* widget() const { return widget_.data(); }

    QString text() const;
    void setText(const QString& text);
    void setText(const std::u16string& text);
    // On: the current text (or the next one set) is a language key. Off: texts are shown as set.
    void setResourceText(bool on);
    bool isResourceText() const;
    QString textKey() const;

    void setToolTip(const QString& text);
    QString toolTip() const;

    // The control's own flag: a control inside a hidden container still says visible.
    void setVisible(bool visible);
    bool isVisible() const;
    void setEnabled(bool enabled);
    bool isEnabled() const;

    // ARGB; alpha 0 clears the colour. bkColor() is 0 when none was set.
    void setBkColor(std::uint32_t argb);
    // The style sheet's [state="..."] for the control (empty: none), applied at once.
    void setStyleState(const QString& state);
    std::uint32_t bkColor() const;
    // An image attribute string of the skin, "res='skins/move.png' dest='2,2,28,28'": the image
    // (relative to the skin folder) is drawn at dest (left, top, right, bottom) inside the
    // control. An empty string removes it.
    void setBkImage(std::string_view attributes);
    QString bkImage() const;

    void setFocus();
    bool hasFocus() const;
    // Position and size inside the window's client area.
    QRect rectInWindow() const;
    void setFixedHeight(int height);

protected:
    template <class W>
    W* as() const
    {
        return qobject_cast<W*>(widget_.data());
    }
    PaintManager* manager() const;
    void send(ControlEvent kind, Payload payload = {}) const;
    void applyStyle() const;

private:
    QPointer<QWidget> widget_;
    QPointer<QObject> manager_;
};

} // namespace kestrova::ui
