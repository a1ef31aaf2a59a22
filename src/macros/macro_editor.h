#pragma once
// The macro editor without its window: the macro list operations, a working copy of the current
// macro's actions with its edits, the size rule that decides what is stored, and the recorder
// that turns hook events into actions. Every change that fits the mouse is written to macro.data
// at once; there is no separate save. UI thread only; hook events reach it through the window,
// which posts them to itself first.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "macros/hook_library.h"
#include "macros/keyboard_layout.h"
#include "macros/macro_editor_view.h"
#include "macros/macro_list.h"
#include "protocol/macro_record.h"
#include "common/text_lookup.h"
#include "common/clock.h"

namespace kestrova {

// The scroll timers of the action list, both one-shot after 50 ms: the row before the insertion
// point, and the first row of the current insertion run.
inline constexpr unsigned kScrollToInsertTimer = 6;
inline constexpr unsigned kScrollToInsertStartTimer = 28;
inline constexpr unsigned kScrollTimerDelayMs = 50;

inline constexpr int kMaxRecordedDelay = 25000;
inline constexpr int kMinTypedDelay = 10;
inline constexpr int kMinMovementDelay = 1;
inline constexpr int kMaxMovement = 999;
// Row heights of the two lists.
inline constexpr int kMacroRowHeight = 22;
inline constexpr int kAddedMacroRowHeight = 30;
inline constexpr int kActionRowHeight = 30;

// The delay modes of recording and of the click buttons.
enum DelayMode : int { DELAY_RECORDED = 0, DELAY_DEFAULT = 1, DELAY_NONE = 2 };

// Where the hook's events go inside the editor.
enum class HookTarget : std::uint8_t { None, Recorder, KeyCapture };

// What the recorder remembers for the whole run of the program, across editor windows: the last
// event it handled (a repeat of it is dropped, even as the first event of a later recording) and
// whether the user was told that recording sees only the editor's own window.
struct RecorderMemory {
    HookEvent lastEvent = HookKey{0, true};
    bool windowOnlyNoticeShown = false;
};

// The texts of the editor's messages.
inline constexpr std::string_view kMacroMessageTitleKey = "warning_title_text";
inline constexpr std::string_view kDeleteMacroKey = "delete_macro_text";
inline constexpr std::string_view kMacroTooLongKey = "macro_too_long_text";
inline constexpr std::string_view kMacroSaveFailedKey = "macro_save_fail_text";
inline constexpr std::string_view kRecordWindowOnlyKey = "record_window_only_text";
inline constexpr std::string_view kAddMacroTextKey = "add_macro_text";
inline constexpr std::string_view kMacroImportFailedKey = "macro_import_fail_text";
inline constexpr std::string_view kMacroExportFailedKey = "macro_export_fail_text";

struct MacroEditorPorts {
    MacroList& macros;
    HookLibrary& hook;
    // Stands for the editor window: where the hook delivers its events.
    HookEventCallback hookTarget;
    Clock& clock;
    const KeyboardLayout& layout;
    TextLookup& texts;
    RecorderMemory& memory;
    // The hook sees only keys and clicks made inside the program's own windows.
    bool hookSeesOnlyOwnWindows = false;
};

class MacroEditor {
public:
    MacroEditor(MacroEditorPorts ports, MacroEditorView& view);
    // The window is going away: a running recording or key capture lets go of the hook, and an
    // unfinished recording is not stored.
    ~MacroEditor();
    MacroEditor(const MacroEditor&) = delete;
    MacroEditor& operator=(const MacroEditor&) = delete;

    // The window is up: one row per macro, none selected, no actions.
    void start();

    // Macro list.
    void onMacroRowSelected(int row);
    void addMacro();
    // Asks first; deletes the current macro when the user agrees.
    void deleteMacro();
    // The name edit lost the focus with text.
    void renameMacro(std::u16string_view text);
    // Appends a macro read from a file and makes it current.
    void importMacro(MacroRecord record);
    // The same from a .macro file; a file that is not one is refused with a message and
    // changes nothing.
    void importMacroFile(const std::filesystem::path& path);
    // Writes the current macro as stored; a failure is shown. Nothing without a current macro.
    void exportMacroFile(const std::filesystem::path& path);

    // Action list.
    void onActionRowSelected(int row);
    void moveActionUp();
    void moveActionDown();
    void deleteAction();
    void clearActions();
    // button 1 to 5: left, right, middle, forward, back. defaultDelay is the default delay edit's
    // number, used in the default-delay mode.
    void insertClick(int button, int defaultDelay);
    void insertMovement(int x, int y);
    void setDelayMode(int mode);
    void onScrollTimer(unsigned id);

    // Edit panel.
    void setEditPanelOpen(bool checked);
    void chooseMouseButton(int item);
    // The delay edits lost the focus with value.
    void setKeyActionDelay(int value);
    void setMouseActionDelay(int value);
    void setMovementDelay(int value);
    void setMovementX(int value);
    void setMovementY(int value);
    void saveEdits();
    void cancelEdits();

    // Recording and key capture.
    void toggleRecording(int defaultDelay);
    void onPointerOverRecordButton(bool entered);
    // ownInput: the event is input to the editor itself (a click on it, a key typed into one of
    // its fields); a recording leaves it out, except the release of a press it recorded.
    void onHookEvent(const HookEvent& event, bool ownInput = false);
    void beginKeyCapture();
    void endKeyCapture();

    // State, for the window and the tests.
    bool recording() const { return recording_; }
    HookTarget hookTarget() const { return hookTarget_; }
    int currentMacroIndex() const { return currentMacroIndex_; }
    const MacroRecord* currentMacro() const;
    int selectedAction() const { return selectedAction_; }
    int editCount() const { return editCount_; }
    const MacroActions& editActions() const { return editActions_; }
    int delayMode() const { return delayMode_; }
    bool editPanelOpen() const { return editPanelOpen_; }

private:
    void loadMacroIntoEditor(int position);
    // A macro added or imported: its row, selected and in view; a failed save is told.
    void showAddedMacro(const AddedMacro& added, const std::string& error);
    // Stores the working copy when it fits; else tells the user and falls back to the stored
    // macro. True when stored (or nothing needed storing).
    bool commitMacroEdits();
    void refreshActionList();
    void insertAction(const MacroAction& action);
    ActionRow rowFor(int index) const;
    void repaintRow(int index);
    void selectActionRow(int row);
    void selectMacroRow(int row);
    void showEditPanelFor(int index);
    void setTypedDelay(int value, void (MacroEditorView::*showDelay)(const std::u16string&));
    void setMovementAxis(int value, std::int32_t MacroAction::*axis);
    bool save();
    MacroAction* selected();

    void startRecording();
    void stopRecording();
    void record(const HookEvent& event, bool ownInput);
    void recordAction(std::uint8_t code, ActionKind kind);
    void captureKey(VirtualKey key);
    // The action that takes the delay of the event now recorded, or -1.
    int delayedActionIndex() const;
    std::uint32_t tickCount() const;

    MacroEditorPorts ports_;
    MacroEditorView& view_;

    int currentMacroIndex_ = -1;
    MacroActions editActions_{};
    int editCount_ = 0;
    int selectedAction_ = -1;
    int insertIndex_ = -1;
    int insertStart_ = -1;
    bool insertMode_ = false;
    int delayMode_ = DELAY_DEFAULT;
    std::uint16_t defaultDelay_ = 10;
    bool editPanelOpen_ = false;
    bool keepSelection_ = false;

    bool recording_ = false;
    bool capturingKey_ = false;
    HookTarget hookTarget_ = HookTarget::None;
    std::uint32_t lastEventTime_ = 0;
    // The keys and buttons the recording holds down, so that each press gets its release.
    std::vector<std::uint8_t> held_;
};

// The edit rules that need no editor state.

// The default delay edit's number once it loses the focus: at least 1, and no more than a
// delay can be.
int limitDefaultDelay(int value);

} // namespace kestrova
