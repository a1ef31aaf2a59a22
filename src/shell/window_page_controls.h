#pragma once
// The device page's controls on the main window itself: each call acts at once on the control of
// that name (a control the skin lacks is an empty reference, so the call does nothing), and the
// whole-page refreshes go to the page. UI thread only; QueuedPageView brings the runtime's calls
// here.

#include "page/page_controls.h"

namespace kestrova::ui {
class PaintManager;
} // namespace kestrova::ui

namespace kestrova {

class PageRefreshTarget;

class WindowPageControls final : public PageControls {
public:
    WindowPageControls(ui::PaintManager& controls, PageRefreshTarget& page) : controls_(controls), page_(page) {}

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
    ui::PaintManager& controls_;
    PageRefreshTarget& page_;
};

} // namespace kestrova
