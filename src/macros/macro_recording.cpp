#include "macros/macro_editor.h"

// Recording: the hook's events become actions of the working copy, with the time between two
// events as the delay of the earlier one. Nothing is stored until the recording stops. Key
// capture: the key pressed while the key action's edit has the focus replaces its key.

#include <algorithm>
#include <utility>

#include "macros/key_code_table.h"
#include "macros/key_names.h"

namespace kestrova {

namespace {

// A recording stops before the macro can outgrow the mouse: each event adds at most two units.
constexpr int kRecordingSizeStop = 190;

struct RecordedKey {
    std::uint8_t code = 0;
    ActionKind kind = ACTION_PRESS;
};

std::uint8_t codeOf(HookButtonId button)
{
    switch (button) {
    case HookButtonId::Left: return CODE_MOUSE_LEFT;
    case HookButtonId::Right: return CODE_MOUSE_RIGHT;
    case HookButtonId::Middle: return CODE_MOUSE_MIDDLE;
    case HookButtonId::Back: return CODE_MOUSE_BACK;
    case HookButtonId::Forward: return CODE_MOUSE_FORWARD;
    }
    return CODE_MOUSE_LEFT;
}

} // namespace

std::uint32_t MacroEditor::tickCount() const
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ports_.clock.now().count()));
}

void MacroEditor::toggleRecording(int defaultDelay)
{
    if (!currentMacro())
        addMacro();
    if (recording_) {
        stopRecording();
        return;
    }
    if (selectedAction_ < 0) {
        editCount_ = 0;
        editActions_ = MacroActions{};
        insertIndex_ = insertStart_ = -1;
        insertMode_ = false;
    } else {
        insertIndex_ = insertStart_ = selectedAction_ + 1;
        insertMode_ = true;
    }
    defaultDelay_ = static_cast<std::uint16_t>(limitDefaultDelay(defaultDelay));
    if (ports_.hookSeesOnlyOwnWindows && !ports_.memory.windowOnlyNoticeShown) {
        ports_.memory.windowOnlyNoticeShown = true;
        view_.showMessage(kMacroMessageTitleKey, kRecordWindowOnlyKey);
    }
    startRecording();
}

void MacroEditor::startRecording()
{
    recording_ = true;
    view_.showRecording(true);
    hookTarget_ = HookTarget::Recorder;
    ports_.hook.installHook(ports_.hookTarget);
    ports_.hook.enableHook(true);
    ports_.hook.mouseWheelEnable(false);
    lastEventTime_ = tickCount();
    held_.clear();
}

void MacroEditor::stopRecording()
{
    // A key or button still down at Stop (the click on Stop itself, say) is released there, so
    // that the mouse never plays a press without its release.
    const std::vector<std::uint8_t> held = std::exchange(held_, {});
    for (std::uint8_t code : held)
        if (editCount_ < static_cast<int>(kMaxMacroActions))
            recordAction(code, ACTION_RELEASE);
    lastEventTime_ = 0;
    recording_ = false;
    view_.showRecording(false);
    ports_.hook.removeHook();
    ports_.hook.removeMouseHook();
    ports_.hook.enableMouseHook(false);
    ports_.hook.enableHook(false);
    ports_.hook.mouseWheelEnable(false);
    commitMacroEdits();
}

void MacroEditor::onPointerOverRecordButton(bool entered)
{
    // The click that stops a recording is not recorded.
    if (recording_)
        ports_.hook.enableMouseHook(!entered);
}

void MacroEditor::onHookEvent(const HookEvent& event, bool ownInput)
{
    // Events still on their way when the hook was let go are not acted on.
    if (hookTarget_ == HookTarget::Recorder && recording_)
        record(event, ownInput);
    else if (hookTarget_ == HookTarget::KeyCapture && capturingKey_)
        if (const auto* key = std::get_if<HookKey>(&event))
            captureKey(key->key);
}

int MacroEditor::delayedActionIndex() const
{
    if (insertIndex_ == -1)
        return editCount_ >= 1 ? editCount_ - 1 : -1;
    // The first event of an insertion gives its delay to the action after the insertion point.
    const int index = insertIndex_ == insertStart_ ? insertIndex_ : insertIndex_ - 1;
    return index >= 0 && index < editCount_ ? index : -1;
}

void MacroEditor::record(const HookEvent& event, bool ownInput)
{
    RecordedKey key;
    if (const auto* button = std::get_if<HookButton>(&event)) {
        key = {codeOf(button->button), button->down ? ACTION_PRESS : ACTION_RELEASE};
    } else {
        const HookKey& k = std::get<HookKey>(event);
        key = {VirtualKeyToUsage(k.key, ports_.layout).value_or(0), k.down ? ACTION_PRESS : ACTION_RELEASE};
    }
    const auto heldAt = std::find(held_.begin(), held_.end(), key.code);
    // The editor's own input is not recorded; nor is a release whose press was not, so that
    // every release follows its press. The release of a recorded press always is.
    if (key.kind == ACTION_RELEASE ? heldAt == held_.end() : ownInput)
        return;

    RecorderMemory& memory = ports_.memory;
    // A held key repeats its key-down event; only the first one counts.
    if (memory.lastEvent == event)
        return;
    memory.lastEvent = event;

    if (macroSize(editActions_, static_cast<std::size_t>(editCount_)) >= kRecordingSizeStop
        || editCount_ >= static_cast<int>(kMaxMacroActions)) {
        stopRecording();
        return;
    }

    if (key.kind == ACTION_RELEASE)
        held_.erase(heldAt);
    else if (heldAt == held_.end())
        held_.push_back(key.code);
    recordAction(key.code, key.kind);
    if (editCount_ >= static_cast<int>(kMaxMacroActions))
        stopRecording();
    refreshActionList();
}

void MacroEditor::recordAction(std::uint8_t code, ActionKind kind)
{
    const std::uint32_t now = tickCount();
    std::uint16_t d = 1;
    if (delayMode_ == DELAY_RECORDED) {
        const std::uint32_t elapsed = now - lastEventTime_; // modulo 2^32, like the tick count
        d = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(elapsed, 1, kMaxRecordedDelay));
    } else if (delayMode_ == DELAY_DEFAULT) {
        d = defaultDelay_;
    }
    if (const int delayed = delayedActionIndex(); delayed >= 0)
        editActions_[static_cast<std::size_t>(delayed)].delay = d;

    insertAction({0, code, kind, 0, d, 0, 0, 0});
    // Every recorded action carries 1 until the next event gives it its real delay.
    const int inserted = insertIndex_ == -1 ? editCount_ - 1 : insertIndex_ - 1;
    editActions_[static_cast<std::size_t>(inserted)].delay = 1;
    lastEventTime_ = now;
}

void MacroEditor::beginKeyCapture()
{
    // A recording holds the hook; the edit's focus must not take it away.
    if (recording_)
        return;
    hookTarget_ = HookTarget::KeyCapture;
    capturingKey_ = true;
    ports_.hook.installHook(ports_.hookTarget);
    ports_.hook.enableHook(true);
}

void MacroEditor::endKeyCapture()
{
    if (!capturingKey_)
        return;
    capturingKey_ = false;
    ports_.hook.removeHook();
    ports_.hook.enableHook(false);
}

void MacroEditor::captureKey(VirtualKey key)
{
    MacroAction* a = selected();
    if (!a)
        return;
    a->code = VirtualKeyToUsage(key, ports_.layout).value_or(0);
    const std::u16string name = UsageToKeyName(a->code, ports_.layout, ports_.texts);
    view_.showKeyActionKey(name);
    view_.setActionRowKey(selectedAction_, name);
    commitMacroEdits();
}

} // namespace kestrova
