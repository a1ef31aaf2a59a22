#pragma once
// The device page's controls as PageControlView drives them (PageControls), from any thread:
// every call is queued to the UI thread, in the order it was made, and then acts on the window's
// controls (WindowPageControls). While there is no window at all, nothing acts.
//
// The last call for each control (and the last whole-page refresh) is kept, so that a window
// built later, or built again after it was let go in the tray, shows what the runtime showed
// meanwhile: replay() repeats them in the order they were made.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_controls.h"
#include "protocol/job_results.h"

namespace kestrova::ui {
class MessagePump;
} // namespace kestrova::ui

namespace kestrova {

class QueuedPageView final : public PageControls {
public:
    // The pump must outlive the view; what is still queued when it goes is dropped. controls
    // gives the window's controls, or null while there is no window (UI thread).
    QueuedPageView(ui::MessagePump& pump, std::function<PageControls*()> controls);

    // Runs on the UI thread after each queued call has acted (the runtime follows the battery
    // and the connections with it); none: nothing runs.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }
    // Repeats the last call of each control on the window's controls (UI thread).
    void replay();
    // The same for the named controls only, which were built after the rest (UI thread).
    void replay(const std::vector<std::string>& controls);

    void selectOptionSilently(std::string_view controlName) override;
    void selectComboItemSilently(std::string_view controlName, int index) override;
    void setControlVisible(std::string_view controlName, bool visible) override;
    void setControlEnabled(std::string_view controlName, bool enabled) override;
    void setControlText(std::string_view controlName, const std::u16string& text, bool resourceKey) override;
    void setProgressValue(std::string_view controlName, int value) override;
    void setControlState(std::string_view controlName, std::string_view state) override;
    void selectTabPage(std::string_view tabLayoutName, int page) override;
    void deselectOption(std::string_view controlName) override;
    void refreshView() override;
    void updateModeVisibility() override;
    void updateLightingSections() override;
    void applyEnded(const ApplyResult& result) override;

private:
    using Act = std::function<void(PageControls&)>;
    // Queues act under key (what it sets: "visible:apply_ring"), which replaces the call kept
    // for that key.
    void post(std::string key, Act act);
    void replayIf(const std::function<bool(const std::string& key)>& wanted);

    struct Kept {
        std::uint64_t order = 0;
        Act act;
    };

    ui::MessagePump& pump_;
    std::function<PageControls*()> controls_;
    std::function<void()> changed_;    // UI thread only
    std::map<std::string, Kept> kept_; // UI thread only
    std::uint64_t calls_ = 0;          // UI thread only
};

} // namespace kestrova
