#pragma once
// The mouse's configuration page inside the main window: its skin placed into the main
// window's "ms_5_page" container, the controls found once, the whole-page refresh from the
// selected profile, and every notification of its controls turned into a change of that
// profile and an apply request. It never talks to the mouse: apply requests go to the main
// window, which hands them to the worker. UI thread only.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_target.h"
#include "macros/hook_library.h"
#include "macros/keyboard_layout.h"
#include "page/profile_events.h"
#include "page/apply_outcome_text.h"
#include "macros/macro_editor.h"
#include "page/button_assignment.h"
#include "page/deferred_apply.h"
#include "page/desktop_mouse_settings.h"
#include "page/settings_columns_window.h"
#include "page/device_page_window.h"
#include "page/page_edits.h"
#include "page/page_sections.h"
#include "page/page_values.h"
#include "page/profile_list_selection.h"
#include "ui/controls.h"
#include "ui/list_control.h"
#include "ui/skin_parts.h"
#include "ui/ui_status.h"

namespace kestrova::ui {
class MenuWnd;
class WindowImplBase;
}

namespace kestrova {

class MacroList;
class SharedProfiles;
struct MacroEditorSetup;
struct ConnectionMode;
struct ProfileOperationResult;

inline constexpr char kDevicePageSkin[] = "MS/MS_5/ms_5_page.xml";
inline constexpr char kDevicePageContainer[] = "ms_5_page";
inline constexpr char kButtonMenuSkin[] = "MS/MS_5/ms_5_menu.xml";
inline constexpr char kMouseView[] = "ms_5_mouse_view";

enum class ProfileFileDialog { Import, Export };

// The modal parts of the profile buttons, replaceable so that tests can answer them.
struct PageDialogs {
    // A message box; true for OK.
    std::function<bool(std::string_view titleKey, std::string_view textKey)> ask;
    // The name dialog with titleKey; nothing when cancelled.
    std::function<std::optional<std::u16string>(std::string_view titleKey, std::vector<std::u16string> names,
                                                     std::u16string shownName)>
        askName;
    // The profile file to read or write; nothing when cancelled.
    std::function<std::optional<std::filesystem::path>(ProfileFileDialog kind)> chooseFile;
    // The colour dialog under button, starting from current; nothing when cancelled.
    std::function<std::optional<Argb>(const ui::Control& button, Argb current)> askColour;
    // Starts a program without a shell; false when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    // Runs the macro editor until it closes.
    std::function<void(const MacroEditorSetup& setup)> editMacros;
    // The shortcut dialog with its keys captured through hook (null: inside the dialog).
    std::function<std::optional<ShortcutChoice>(const ShortcutChoice& shown, HookLibrary* hook,
                                                const KeyboardLayout& layout)>
        askShortcut;
    // The select-macro dialog over macros.
    std::function<std::optional<MacroChoice>(const MacroList& macros, const MacroChoice& shown)> askMacro;
};

// The message boxes, name dialog, file dialogs, colour dialog and program start of a run.
PageDialogs defaultPageDialogs(ui::WindowImplBase& window);
// The shortcut and select-macro dialogs of a run, into d.
void addButtonDialogs(PageDialogs& d, ui::WindowImplBase& window);


// What the user opened and scrolled on the page, which no profile holds.
struct PageLayout {
    // Each section header and whether it is open.
    std::vector<std::pair<std::string, bool>> sections;
    int settingsScroll = 0;
    int profileListScroll = 0;
};

class CMS_5_Page final : public DevicePageHooks {
public:
    CMS_5_Page(ui::WindowImplBase& window, SharedProfiles& profiles, const ConnectionMode& mode, MacroList& macros);
    ~CMS_5_Page() override;
    CMS_5_Page(const CMS_5_Page&) = delete;
    CMS_5_Page& operator=(const CMS_5_Page&) = delete;

    // Places the page's skin into the main window's container (in place of what the main skin
    // shows there) and finds every control. Once, after the main window's skin is loaded.
    ui::UiStatus bindControls();
    // After the profile store is loaded: one list entry per profile and the stored one selected
    // without a notification. The runtime then refreshes the view.
    void startPage();

    // The open sections and scroll positions, to be given to the page built next.
    PageLayout layout() const;
    // After startPage() and the view's refresh: the sections open as they were, then the columns
    // scrolled as they were (the layout is taken in first).
    void restoreLayout(const PageLayout& layout);
    // An apply that waits for the end of a burst of edits goes out now (the page is going).
    void flushDeferredApply();

    void setDialogs(PageDialogs dialogs) { dialogs_ = std::move(dialogs); }
    void setProfileEvents(ProfileEvents events) { events_ = std::move(events); }
    // The folded sections are built when they first open; then built runs with the names of
    // their controls, so that what the runtime showed on them meanwhile is shown again.
    void setPartBuilt(std::function<void(const std::vector<std::string>& controls)> built)
    {
        partBuilt_ = std::move(built);
    }
    const PageDialogs& dialogs() const { return dialogs_; }
    // A profile operation that came from elsewhere (the session service): the list and the view
    // follow it as after the page's own.
    void showOperation(const ProfileOperationResult& result) { carryOut(result); }
    // Where the apply requests and the page's timers go: the program's runtime, unless a test
    // watches them on their way. target must outlive the page.
    void setMessageTarget(MessageTarget& target);

    void notify(const ui::Notification& notification) override;
    void refreshView() override;
    void updateModeVisibility() override;
    void updateLightingSections() override;
    // The settings that did not arrive stay pending; the message says why.
    void applyEnded(const ApplyResult& result) override;
    void onMenuCommand(std::string_view itemName) override;
    void onTimer(TimerId id) override;

    // Names keys by layout from now on (the US layout until then); layout must outlive the page.
    void setKeyboardLayout(const KeyboardLayout& layout) { layout_ = &layout; }
    // The program's input hook for the shortcut dialog and the macro editor; null (the default)
    // captures keys inside their own windows. hook must outlive the page.
    void setHookLibrary(HookLibrary* hook) { hook_ = hook; }

    // The assignment menu of button (0-based, 0 to 11), beside its control; a menu still open
    // from an earlier click goes first.
    void openButtonMenu(std::size_t button);
    // The item picked in that menu, for the button whose menu was opened last.
    void assignButtonFunction(std::string_view itemName);
    // The assignment menu while one exists.
    ui::MenuWnd* buttonMenu() const { return buttonMenu_.get(); }

    // After the macro list was edited (the macro editor closed): the buttons' macro copies in
    // every profile follow the list; when the selected profile took part, its labels are
    // refreshed and it is sent, else changed profiles are saved.
    void syncMacroBindings();

private:
    void onClick(const std::string& sender);
    void onSelectChanged(const ui::Notification& n);
    void onItemSelect(const ui::Notification& n);
    void onCheckClick(const ui::Notification& n);
    void onValueChanged(const ui::Notification& n);
    void onKillFocus(const ui::Notification& n);
    void onTextChanged(const ui::Notification& n);

    // Runs edit on the selected record; an edit that is not handled when there is none.
    PageEdit editSelected(const std::function<PageEdit(ProfileConfig&)>& edit);
    void carryOut(const PageEdit& edit);
    void carryOut(const ProfileOperationResult& result);
    void applyChanges(const std::vector<ControlChange>& changes);
    // The part of the skin named name, built now if it was left for later; then it shows the
    // selected profile like the rest of the page.
    void buildLaterPart(std::string_view name);
    std::unique_ptr<ProfileConfig> selectedRecord() const;
    // The colour dialog for the lighting colour (stage 0) or a DPI stage's (1 to 8).
    void pickColour(int stage);
    void showMessage(std::string_view titleKey, std::string_view textKey);

    void addProfile();
    void deleteProfile();
    void renameProfile();
    void importProfile();
    void exportProfile();
    void restoreProfile();
    void openMouseSettings();
    void openMacroEditor();

    ui::WindowImplBase& window_;
    SharedProfiles& profiles_;
    const ConnectionMode& mode_;
    MacroList& macros_;
    UsKeyboardLayout usLayout_;
    const KeyboardLayout* layout_ = &usLayout_;
    HookLibrary* hook_ = nullptr;
    std::unique_ptr<ui::MenuWnd> buttonMenu_;
    std::size_t currentButton_ = 0;
    MessageTarget* target_;
    std::optional<DeferredApply> deferredApply_;
    std::optional<SettingsScroll> settingsScroll_;
    ProfileListSelection listSelection_;
    PageDialogs dialogs_;
    ProfileEvents events_;
    std::function<void(const std::vector<std::string>&)> partBuilt_;
    // The folded sections the skin hides, until they first open.
    ui::LaterParts laterParts_;
    ApplyFailureMessages applyMessages_;
    NoHookLibrary noHook_; // handed to the macro editor when it captures in its own window
    SteadyClock recordingClock_;
    RecorderMemory recorderMemory_;
    // Buttons and macros beside the other groups when the page is wide enough.
    std::unique_ptr<SettingsColumns> columns_;
    // What opens the desktop's mouse settings, as the session named its desktop at the start.
    std::vector<DesktopCommand> mouseSettings_;
    bool bound_ = false;

    ui::List profileList_;
    ui::Container settingsColumn_;
};

} // namespace kestrova
