/*
 * Turns calls made on one thread into tasks on another. Each setter copies its arguments into a
 * closure and passes it to post() under a key; the queued task files the closure in kept_ and then
 * runs it on the controls, if there are any. replay() runs the filed closures again for controls
 * that were built later. The map and the counter are touched only in those tasks and in replays,
 * which belong to the UI thread, so they have no lock.
 */
#include "shell/queued_page_view.h"

#include <algorithm>
#include <vector>

#include "ui/message_pump.h"

namespace kestrova {

QueuedPageView::QueuedPageView(ui::MessagePump& pump, std::function<PageControls*()> controls)
    : pump_(pump), controls_(std::move(controls))
{
}

void QueuedPageView::post(std::string key, Act act)
{
    pump_.postTask([this, key = std::move(key), act = std::move(act)] {
        // The call is kept before the controls are asked for, so one made while there is no window
        // still waits for replay(). The number is taken when the task runs, not in post(), so it
        // follows the pump's order. A repeated key gets a new number and moves to the end of that
        // order.
        kept_[key] = Kept{++calls_, act};
        if (PageControls* controls = controls_())
            act(*controls);
        // Runs even when there were no controls to act on.
        if (changed_)
            changed_();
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
        // For "enabled:ms_5_btn_prate_1" colon is 7 and the name starts at 8. The npos test must
        // come first: for "refresh", colon + 1 would wrap to 0 and the whole key would be compared
        // as a name.
        const std::size_t colon = key.find(':');
        return colon != std::string::npos &&
               std::find(controls.begin(), controls.end(), std::string_view(key).substr(colon + 1)) != controls.end();
    });
}

void QueuedPageView::replayIf(const std::function<bool(const std::string& key)>& wanted)
{
    PageControls* controls = controls_();
    if (!controls)
        return;
    std::vector<const Kept*> inOrder;
    for (const auto& [key, kept] : kept_)
        if (wanted(key))
            inOrder.push_back(&kept);
    // The map runs in key order, where every "enabled:" comes before every "visible:", so the
    // order of the calls has to be restored from their numbers.
    std::sort(inOrder.begin(), inOrder.end(), [](const Kept* a, const Kept* b) { return a->order < b->order; });
    for (const Kept* kept : inOrder)
        kept->act(*controls);
}

void QueuedPageView::selectOptionSilently(std::string_view controlName)
{
    // The name is copied because the caller's view may be gone when the task runs.
    // deselectOption() uses the same "selected:" key, so only the later of the two is replayed.
    post("selected:" + std::string(controlName),
         [name = std::string(controlName)](PageControls& c) { c.selectOptionSilently(name); });
}

void QueuedPageView::selectComboItemSilently(std::string_view controlName, int index)
{
    post("item:" + std::string(controlName),
         [name = std::string(controlName), index](PageControls& c) { c.selectComboItemSilently(name, index); });
}

void QueuedPageView::setControlVisible(std::string_view controlName, bool visible)
{
    post("visible:" + std::string(controlName),
         [name = std::string(controlName), visible](PageControls& c) { c.setControlVisible(name, visible); });
}

void QueuedPageView::setControlEnabled(std::string_view controlName, bool enabled)
{
    post("enabled:" + std::string(controlName),
         [name = std::string(controlName), enabled](PageControls& c) { c.setControlEnabled(name, enabled); });
}

void QueuedPageView::setControlText(std::string_view controlName, const std::u16string& text, bool resourceKey)
{
    post("text:" + std::string(controlName), [name = std::string(controlName), text, resourceKey](PageControls& c) {
        c.setControlText(name, text, resourceKey);
    });
}

void QueuedPageView::setProgressValue(std::string_view controlName, int value)
{
    post("value:" + std::string(controlName),
         [name = std::string(controlName), value](PageControls& c) { c.setProgressValue(name, value); });
}

void QueuedPageView::setControlState(std::string_view controlName, std::string_view state)
{
    post("state:" + std::string(controlName),
         [name = std::string(controlName), state = std::string(state)](PageControls& c) { c.setControlState(name, state); });
}

void QueuedPageView::selectTabPage(std::string_view tabLayoutName, int page)
{
    post("page:" + std::string(tabLayoutName),
         [name = std::string(tabLayoutName), page](PageControls& c) { c.selectTabPage(name, page); });
}

void QueuedPageView::deselectOption(std::string_view controlName)
{
    post("selected:" + std::string(controlName),
         [name = std::string(controlName)](PageControls& c) { c.deselectOption(name); });
}

void QueuedPageView::refreshView()
{
    // A key without a colon: only the full replay() repeats it.
    post("refresh", [](PageControls& c) { c.refreshView(); });
}

void QueuedPageView::updateModeVisibility()
{
    post("modes", [](PageControls& c) { c.updateModeVisibility(); });
}

void QueuedPageView::updateLightingSections()
{
    post("lighting", [](PageControls& c) { c.updateLightingSections(); });
}

void QueuedPageView::applyEnded(const ApplyResult& result)
{
    // Goes round post() and is not kept: a result reaches the controls that exist when its task
    // runs, and no replay reports it a second time.
    pump_.postTask([this, result] {
        if (PageControls* controls = controls_())
            controls->applyEnded(result);
    });
}

} // namespace kestrova
