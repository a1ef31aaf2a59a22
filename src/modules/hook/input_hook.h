#pragma once
// The hook's X side: XInput2 raw key and button events from the root window of the session's
// display (they see every client's input, synthetic XTEST events included, without a grab),
// read on the module's own thread and posted to the receiver while their kind is enabled. The
// keymap is read with xkbcommon and read again when the layout changes.

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "modules/hook/hook.h"

namespace kestrova {

class InputHook {
public:
    InputHook();
    // Stops the thread.
    ~InputHook();
    InputHook(const InputHook&) = delete;
    InputHook& operator=(const InputHook&) = delete;

    // Starts the thread if it is not running (connecting to the display named by DISPLAY) and
    // sends events to postFn from now on. False when no X server with XInput 2 answers.
    bool install(KestrovaHookPostFn postFn, void* context);
    // Joins the thread; no post happens after it returns.
    void remove();

    void enableKeyboard(bool on) { keyboard_ = on; }
    void enableMouse(bool on) { mouse_ = on; }
    void enableWheel(bool on) { wheel_ = on; }

private:
    struct Session;
    void run(Session& session);
    void post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    std::atomic<bool> keyboard_{false};
    std::atomic<bool> mouse_{false};
    std::atomic<bool> wheel_{false};

    std::mutex targetMutex_; // held for the short post call, so that a new receiver never races it
    KestrovaHookPostFn post_ = nullptr; // guarded by targetMutex_
    void* context_ = nullptr;           // guarded by targetMutex_

    std::mutex lifeMutex_; // install and remove
    std::unique_ptr<Session> session_;  // guarded by lifeMutex_; used by the thread while it runs
    std::thread thread_;
};

} // namespace kestrova
