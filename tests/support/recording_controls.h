#pragma once
// The page's controls as lines, for the suites that check what the page showed: "select NAME",
// "combo NAME=I", "show NAME", "hide NAME", "enable NAME", "disable NAME", "text NAME=TEXT"
// (" [key]" for a language key), "progress NAME=V", "tab NAME=P", "deselect NAME", "refresh",
// "modes", "lighting". RecordingView is the page as the code under test reaches it, through the
// program's own PageControlView. The results of the applies that ended are kept apart, in order.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_controls.h"
#include "protocol/byte_io.h"
#include "support/event_log.h"
#include "support/mapped_view.h"

namespace kestrova::test {

class RecordingControls : public PageControls {
public:
    void selectOptionSilently(std::string_view name) override { log_.add("select " + std::string(name)); }
    void selectComboItemSilently(std::string_view name, int index) override
    {
        log_.add("combo " + std::string(name) + "=" + std::to_string(index));
    }
    void setControlVisible(std::string_view name, bool visible) override
    {
        log_.add((visible ? "show " : "hide ") + std::string(name));
    }
    void setControlEnabled(std::string_view name, bool enabled) override
    {
        log_.add((enabled ? "enable " : "disable ") + std::string(name));
    }
    void setControlText(std::string_view name, const std::u16string& text, bool resourceKey) override
    {
        log_.add("text " + std::string(name) + "=" + utf16ToUtf8(text) + (resourceKey ? " [key]" : ""));
    }
    void setProgressValue(std::string_view name, int value) override
    {
        log_.add("progress " + std::string(name) + "=" + std::to_string(value));
    }
    void setControlState(std::string_view name, std::string_view state) override
    {
        log_.add("state " + std::string(name) + "=" + std::string(state));
    }
    void selectTabPage(std::string_view name, int page) override
    {
        log_.add("tab " + std::string(name) + "=" + std::to_string(page));
    }
    void deselectOption(std::string_view name) override { log_.add("deselect " + std::string(name)); }
    void refreshView() override { log_.add("refresh"); }
    void updateModeVisibility() override { log_.add("modes"); }
    void updateLightingSections() override { log_.add("lighting"); }
    void applyEnded(const ApplyResult& result) override
    {
        std::lock_guard lock(mutex_);
        applies_.push_back(result);
    }

    std::vector<ApplyResult> applies() const
    {
        std::lock_guard lock(mutex_);
        return applies_;
    }
    std::vector<std::string> calls() const { return log_.events(); }
    std::vector<std::string> lines() const { return log_.events(); }
    std::vector<std::string> starting(const std::string& prefix) const { return log_.starting(prefix); }
    bool has(const std::string& call) const { return log_.has(call); }
    void clear() { log_.clear(); }

private:
    EventLog log_;
    mutable std::mutex mutex_;
    std::vector<ApplyResult> applies_;
};

using RecordingView = MappedView<RecordingControls>;

} // namespace kestrova::test
