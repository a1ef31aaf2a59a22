#pragma once
// The device page's controls as PageControlView drives them (PageControls), from any thread:
// every call is queued to the UI thread, in the order it was made, and then acts on the main
// window's controls by name. A control the skin lacks is an empty reference, so calls
// for controls that are not there yet do nothing.

#include <functional>
#include <string>
#include <string_view>

#include "page/device_page_window.h"
#include "page/page_controls.h"
#include "protocol/job_results.h"
#include "protocol/page_view.h"

namespace kestrova::ui {
class WindowImplBase;
}

namespace kestrova {

class QueuedPageView final : public PageControls {
public:
    // The window must outlive the view; what is still queued when the window goes is dropped.
    explicit QueuedPageView(ui::WindowImplBase& window);

    // Where the whole-page refreshes go (UI thread); none: they do nothing.
    void setRefresh(PageRefreshTarget* refresh) { refresh_ = refresh; }
    // Runs on the UI thread after each queued call has acted (the window follows the battery
    // and the connections with it); none: nothing runs.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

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
    void post(std::function<void()> task);

    ui::WindowImplBase& window_;
    PageRefreshTarget* refresh_ = nullptr; // UI thread only
    std::function<void()> changed_;         // UI thread only
};

} // namespace kestrova
