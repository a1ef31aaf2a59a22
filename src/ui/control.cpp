/*
 * Carries out each operation on the referenced widget after checking that it still exists. What a
 * control remembers (language key, own style sheet, background colour and image) is kept as
 * dynamic properties on the widget, so separate references to one widget share it. Texts in
 * resource mode and image paths are resolved through the manager's resources, and used as given
 * when there is no manager. Background colours go through applyStyle(), which composes the
 * widget's style sheet anew each time.
 */
#include "ui/control.h"

#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>

#include "ui/control_text.h"
#include "ui/paint_manager.h"
#include "ui/resource_manager.h"
#include "ui/skin_loader.h"
#include "ui/skin_properties.h"

namespace kestrova::ui {

namespace {

constexpr char kOwnStyleSheet[] = "kestrova_stylesheet";
constexpr char kBkColor[] = "kestrova_bkcolor";
constexpr char kBkImage[] = "kestrova_bkimage";
constexpr char kBkImageLabel[] = "qt_kestrova_bkimage";

QString attributeValue(const QString& attributes, const QString& name)
{
    // Values must stand in single quotes. In "res='a.png' dest='2,2,28,28'" the name dest gives
    // 2,2,28,28; a missing attribute and an empty one both give an empty string.
    const QRegularExpression pattern(QStringLiteral("\\b%1\\s*=\\s*'([^']*)'").arg(name));
    const QRegularExpressionMatch match = pattern.match(attributes);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

Control::Control(QWidget* widget, PaintManager* manager) : widget_(widget), manager_(manager) {}

// The constructor takes nothing but a PaintManager, so the downcast from QObject holds. The result
// is null once the manager is destroyed, and callers have to test for it.
PaintManager* Control::manager() const { return static_cast<PaintManager*>(manager_.data()); }

std::string Control::name() const { return valid() ? widget_->objectName().toStdString() : std::string(); }

void Control::send(ControlEvent kind, Payload payload) const
{
    // Without a manager or a widget the event is dropped.
    if (PaintManager* pm = manager(); pm && valid())
        pm->send(widget_.data(), kind, payload);
}

QString Control::text() const { return valid() ? shownText(widget_.data()) : QString(); }

void Control::setText(const QString& text)
{
    if (!valid())
        return;
    if (isResourceText()) {
        // The key is stored apart from the text shown, so that it can be looked up again for
        // another language. Without a manager the key itself is shown.
        widget_->setProperty(skin_property::kTextKey, text);
        PaintManager* pm = manager();
        showText(widget_.data(), pm ? pm->resources().displayText(text) : text);
    } else {
        showText(widget_.data(), text);
    }
}

void Control::setText(const std::u16string& text)
{
    setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

void Control::setResourceText(bool on)
{
    // Switching on twice must do nothing: the second time the text shown is already the
    // translation, and it would be taken for the key.
    if (!valid() || on == isResourceText())
        return;
    if (on) {
        // The text shown so far becomes the key, as if it had been set after switching on.
        const QString key = shownText(widget_.data());
        widget_->setProperty(skin_property::kTextKey, key);
        if (PaintManager* pm = manager())
            showText(widget_.data(), pm->resources().displayText(key));
    } else {
        // An invalid QVariant removes the property, which is what isResourceText() tests. The text
        // on show stays as it is.
        widget_->setProperty(skin_property::kTextKey, QVariant());
    }
}

bool Control::isResourceText() const
{
    // The test is for the property's presence, so an empty key still counts as resource text.
    return valid() && widget_->property(skin_property::kTextKey).isValid();
}

QString Control::textKey() const
{
    return valid() ? widget_->property(skin_property::kTextKey).toString() : QString();
}

void Control::setToolTip(const QString& text)
{
    if (valid())
        widget_->setToolTip(text);
}

QString Control::toolTip() const { return valid() ? widget_->toolTip() : QString(); }

void Control::setVisible(bool visible)
{
    if (valid())
        widget_->setVisible(visible);
}

bool Control::isVisible() const { return valid() && !widget_->isHidden(); }

void Control::setEnabled(bool enabled)
{
    if (valid())
        widget_->setEnabled(enabled);
}

// Unlike isVisible(), this follows the ancestors: a control inside a disabled container says it is
// disabled.
bool Control::isEnabled() const { return valid() && widget_->isEnabled(); }

void Control::setBkColor(std::uint32_t argb)
{
    if (!valid())
        return;
    // The top byte is the alpha: 0x80FF0000 is stored as half transparent red, while 0x00FF0000
    // removes the property, and applyStyle() then leaves the colour rule out.
    widget_->setProperty(kBkColor, argb >> 24 == 0 ? QVariant() : QVariant::fromValue(argb));
    applyStyle();
}

std::uint32_t Control::bkColor() const
{
    return valid() ? widget_->property(kBkColor).value<std::uint32_t>() : 0;
}

// Uses the widget without a test, so the caller must have checked valid().
void Control::applyStyle() const
{
    QWidget* w = widget_.data();
    // The widget's own sheet is saved just once, before the first colour rule is added. Saving it
    // again later would take in the old rule, and rules would pile up. A sheet set on the widget
    // directly after that is lost at the next call.
    if (!w->property(kOwnStyleSheet).isValid())
        w->setProperty(kOwnStyleSheet, w->styleSheet());
    QString sheet = w->property(kOwnStyleSheet).toString();
    const QVariant color = w->property(kBkColor);
    if (color.isValid()) {
        const QColor c = QColor::fromRgba(color.value<std::uint32_t>());
        // Scoped to this control by name, so children keep their own backgrounds.
        sheet += QStringLiteral("\n#%1 { background-color: rgba(%2, %3, %4, %5); }")
                     .arg(w->objectName())
                     .arg(c.red())
                     .arg(c.green())
                     .arg(c.blue())
                     .arg(c.alpha());
        // Without this attribute a plain widget subclass may not paint a background that comes
        // from a style sheet.
        w->setAttribute(Qt::WA_StyledBackground);
    }
    w->setStyleSheet(sheet);
}

void Control::setBkImage(std::string_view attributes)
{
    if (!valid())
        return;
    const QString text = QString::fromUtf8(attributes.data(), static_cast<qsizetype>(attributes.size()));
    const QString file = attributeValue(text, QStringLiteral("res"));
    // The image is a child label found again by its object name. Searching direct children alone
    // keeps the image of a nested control out of it.
    auto* label = widget_->findChild<QLabel*>(QLatin1String(kBkImageLabel), Qt::FindDirectChildrenOnly);
    widget_->setProperty(kBkImage, file.isEmpty() ? QVariant() : QVariant(file));
    if (file.isEmpty()) {
        // The label is hidden, not deleted, so a later image can use it again.
        if (label)
            label->hide();
        return;
    }
    if (!label) {
        label = makeChildWidget<QLabel>(widget_.data());
        label->setObjectName(QLatin1String(kBkImageLabel));
        // Clicks on the image must reach the control under it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setScaledContents(true);
    }
    PaintManager* pm = manager();
    const QPixmap pixmap(pm ? pm->resources().skins().absolutePath(file) : file);
    const QStringList dest = attributeValue(text, QStringLiteral("dest")).split(QLatin1Char(','));
    QRect place(QPoint(0, 0), pixmap.size());
    // The right and bottom of dest are exclusive, but a QRect made of two points includes both,
    // hence the - 1: '2,2,28,28' covers 2 to 27, 26 by 26 pixels. Without four numbers the image
    // stands at the top left in its own size.
    if (dest.size() == 4)
        place = QRect(QPoint(dest[0].toInt(), dest[1].toInt()), QPoint(dest[2].toInt() - 1, dest[3].toInt() - 1));
    label->setPixmap(pixmap);
    label->setGeometry(place);
    // Below its siblings, so the control's other children stay visible over the image.
    label->lower();
    label->show();
}

QString Control::bkImage() const { return valid() ? widget_->property(kBkImage).toString() : QString(); }

void Control::setFocus()
{
    if (valid())
        widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::hasFocus() const { return valid() && widget_->hasFocus(); }

QRect Control::rectInWindow() const
{
    if (!valid())
        return {};
    return {widget_->mapTo(widget_->window(), QPoint(0, 0)), widget_->size()};
}

void Control::setFixedHeight(int height)
{
    if (valid())
        widget_->setFixedHeight(height);
}

void Control::setStyleState(const QString& state)
{
    if (!widget_ || widget_->property("state").toString() == state)
        return;
    widget_->setProperty("state", state);
    // Qt matches property selectors when it polishes a widget, so a changed "state" takes effect
    // only after this round.
    widget_->style()->unpolish(widget_);
    widget_->style()->polish(widget_);
    widget_->update();
}

} // namespace kestrova::ui
