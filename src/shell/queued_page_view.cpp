#include "shell/queued_page_view.h"

#include <QString>

#include <algorithm>
#include <vector>

#include "ui/controls.h"
#include "ui/message_pump.h"
#include "ui/paint_manager.h"

namespace kestrova {

using ui::Notify;

QueuedPageView::QueuedPageView(ui::MessagePump& pump, std::function<ui::PaintManager*()> controls)
    : pump_(pump), controls_(std::move(controls))
{
}

void QueuedPageView::post(std::string key, Act act)
{
    pump_.postTask([this, key = std::move(key), act = std::move(act)] {
        kept_[key] = Kept{++calls_, act};
        if (ui::PaintManager* pm = controls_())
            act(*pm);
        if (changed_)
            changed_();
    });
}

void QueuedPageView::post(std::string key, void (PageRefreshTarget::*refresh)())
{
    post(std::move(key), [this, refresh](ui::PaintManager&) {
        if (refresh_)
            (refresh_->*refresh)();
    });
}

void QueuedPageView::replay()
{
    replayIf([](const std::string&) { return true; });
}

void QueuedPageView::replay(const std::vector<std::string>& controls)
{
    // A key names what it sets and the control ("enabled:ms_5_btn_prate_1"); the whole-page
    // refreshes have no control and are not repeated.
    replayIf([&](const std::string& key) {
        const std::size_t colon = key.find(':');
        return colon != std::string::npos &&
               std::find(controls.begin(), controls.end(), std::string_view(key).substr(colon + 1)) != controls.end();
    });
}

void QueuedPageView::replayIf(const std::function<bool(const std::string& key)>& wanted)
{
    ui::PaintManager* pm = controls_();
    if (!pm)
        return;
    std::vector<const Kept*> inOrder;
    for (const auto& [key, kept] : kept_)
        if (wanted(key))
            inOrder.push_back(&kept);
    std::sort(inOrder.begin(), inOrder.end(), [](const Kept* a, const Kept* b) { return a->order < b->order; });
    for (const Kept* kept : inOrder)
        kept->act(*pm);
}

void QueuedPageView::selectOptionSilently(std::string_view controlName)
{
    post("selected:" + std::string(controlName),
         [name = std::string(controlName)](ui::PaintManager& pm) { pm.find<ui::Option>(name).select(Notify::No); });
}

void QueuedPageView::selectComboItemSilently(std::string_view controlName, int index)
{
    post("item:" + std::string(controlName), [name = std::string(controlName), index](ui::PaintManager& pm) {
        pm.find<ui::Combo>(name).select(index, Notify::No);
    });
}

void QueuedPageView::setControlVisible(std::string_view controlName, bool visible)
{
    post("visible:" + std::string(controlName), [name = std::string(controlName), visible](ui::PaintManager& pm) {
        pm.findControl(name).setVisible(visible);
    });
}

void QueuedPageView::setControlEnabled(std::string_view controlName, bool enabled)
{
    post("enabled:" + std::string(controlName), [name = std::string(controlName), enabled](ui::PaintManager& pm) {
        pm.findControl(name).setEnabled(enabled);
    });
}

void QueuedPageView::setControlText(std::string_view controlName, const std::u16string& text, bool resourceKey)
{
    post("text:" + std::string(controlName), [name = std::string(controlName), text, resourceKey](ui::PaintManager& pm) {
        ui::Control control = pm.findControl(name);
        control.setResourceText(resourceKey);
        control.setText(text);
    });
}

void QueuedPageView::setProgressValue(std::string_view controlName, int value)
{
    post("value:" + std::string(controlName), [name = std::string(controlName), value](ui::PaintManager& pm) {
        // A bar or a ring, whichever the skin made it.
        const ui::Control control = pm.findControl(name);
        ui::Progress(control).setValue(value);
        ui::ProgressRing(control).setValue(value);
    });
}

void QueuedPageView::setControlState(std::string_view controlName, std::string_view state)
{
    post("state:" + std::string(controlName),
         [name = std::string(controlName),
          state = QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size()))](ui::PaintManager& pm) {
             pm.findControl(name).setStyleState(state);
         });
}

void QueuedPageView::selectTabPage(std::string_view tabLayoutName, int page)
{
    post("page:" + std::string(tabLayoutName), [name = std::string(tabLayoutName), page](ui::PaintManager& pm) {
        pm.find<ui::TabLayout>(name).selectPage(page);
    });
}

void QueuedPageView::deselectOption(std::string_view controlName)
{
    post("selected:" + std::string(controlName), [name = std::string(controlName)](ui::PaintManager& pm) {
        pm.find<ui::Option>(name).setSelected(false, Notify::Yes);
    });
}

void QueuedPageView::refreshView() { post("refresh", &PageRefreshTarget::refreshView); }

void QueuedPageView::updateModeVisibility() { post("modes", &PageRefreshTarget::updateModeVisibility); }

void QueuedPageView::updateLightingSections() { post("lighting", &PageRefreshTarget::updateLightingSections); }

void QueuedPageView::applyEnded(const ApplyResult& result)
{
    pump_.postTask([this, result] {
        if (refresh_)
            refresh_->applyEnded(result);
    });
}

} // namespace kestrova
