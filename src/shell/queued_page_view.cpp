#include "shell/queued_page_view.h"

#include <QString>

#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova {

using ui::Notify;

QueuedPageView::QueuedPageView(ui::WindowImplBase& window) : window_(window) {}

void QueuedPageView::post(std::function<void()> task)
{
    window_.postTask([this, task = std::move(task)] {
        task();
        if (changed_)
            changed_();
    });
}

void QueuedPageView::selectOptionSilently(std::string_view controlName)
{
    post([this, name = std::string(controlName)] {
        window_.paintManager().find<ui::Option>(name).select(Notify::No);
    });
}

void QueuedPageView::selectComboItemSilently(std::string_view controlName, int index)
{
    post([this, name = std::string(controlName), index] {
        window_.paintManager().find<ui::Combo>(name).select(index, Notify::No);
    });
}

void QueuedPageView::setControlVisible(std::string_view controlName, bool visible)
{
    post([this, name = std::string(controlName), visible] {
        window_.paintManager().findControl(name).setVisible(visible);
    });
}

void QueuedPageView::setControlEnabled(std::string_view controlName, bool enabled)
{
    post([this, name = std::string(controlName), enabled] {
        window_.paintManager().findControl(name).setEnabled(enabled);
    });
}

void QueuedPageView::setControlText(std::string_view controlName, const std::u16string& text, bool resourceKey)
{
    post([this, name = std::string(controlName), text, resourceKey] {
        ui::Control control = window_.paintManager().findControl(name);
        control.setResourceText(resourceKey);
        control.setText(text);
    });
}

void QueuedPageView::setProgressValue(std::string_view controlName, int value)
{
    post([this, name = std::string(controlName), value] {
        // A bar or a ring, whichever the skin made it.
        const ui::Control control = window_.paintManager().findControl(name);
        ui::Progress(control).setValue(value);
        ui::ProgressRing(control).setValue(value);
    });
}

void QueuedPageView::setControlState(std::string_view controlName, std::string_view state)
{
    post([this, name = std::string(controlName), state = QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size()))] {
        window_.paintManager().findControl(name).setStyleState(state);
    });
}

void QueuedPageView::selectTabPage(std::string_view tabLayoutName, int page)
{
    post([this, name = std::string(tabLayoutName), page] {
        window_.paintManager().find<ui::TabLayout>(name).selectPage(page);
    });
}

void QueuedPageView::deselectOption(std::string_view controlName)
{
    post([this, name = std::string(controlName)] {
        window_.paintManager().find<ui::Option>(name).setSelected(false, Notify::Yes);
    });
}

void QueuedPageView::refreshView()
{
    post([this] {
        if (refresh_)
            refresh_->refreshView();
    });
}

void QueuedPageView::updateModeVisibility()
{
    post([this] {
        if (refresh_)
            refresh_->updateModeVisibility();
    });
}

void QueuedPageView::updateLightingSections()
{
    post([this] {
        if (refresh_)
            refresh_->updateLightingSections();
    });
}

void QueuedPageView::applyEnded(const ApplyResult& result)
{
    window_.postTask([this, result] {
        if (refresh_)
            refresh_->applyEnded(result);
    });
}

} // namespace kestrova
