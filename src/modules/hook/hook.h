#pragma once
// The C interface of the input hook module, shared by the module and the program that loads it.
// The program registers a post function and a context where a window handle would otherwise go;
// the module calls it from its own thread with kHookEventMessage for each key and mouse button.
// Results: 1 done, 0 not (the program does not rely on them).

#include <cstdint>

namespace kestrova {

// The message the module posts, and what its numbers mean. A key: wParam the virtual key, lParam
// kHookKeyDown for a key going down, any other value for a key going up. A mouse button: wParam
// one of the mouse messages, lParam for the side buttons which one.
inline constexpr unsigned kHookEventMessage = 1034;
inline constexpr std::intptr_t kHookKeyDown = 0;
inline constexpr std::uintptr_t WM_LBUTTONDOWN = 0x201;
inline constexpr std::uintptr_t WM_LBUTTONUP = 0x202;
inline constexpr std::uintptr_t WM_RBUTTONDOWN = 0x204;
inline constexpr std::uintptr_t WM_RBUTTONUP = 0x205;
inline constexpr std::uintptr_t WM_MBUTTONDOWN = 0x207;
inline constexpr std::uintptr_t WM_MBUTTONUP = 0x208;
inline constexpr std::uintptr_t WM_XBUTTONDOWN = 0x20B;
inline constexpr std::uintptr_t WM_XBUTTONUP = 0x20C;
inline constexpr std::intptr_t kHookSideButtonBack = 2;
inline constexpr std::intptr_t kHookSideButtonForward = 1;

extern "C" {

// (context given to installhook, message id, wParam, lParam).
typedef void (*KestrovaHookPostFn)(void* context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// Kept for the program's table of entry points; the module needs no separate mouse hook.
typedef int (*installmousehook_Fn)(void);
// Stops mouse-button delivery (as enablemousehook(0)).
typedef int (*removemousehook_Fn)(void);
// Mouse-button events are delivered only while enabled (off at start).
typedef int (*enablemousehook_Fn)(int enable);
// Starts delivering to post (replacing an earlier receiver). 0 when there is no X server to
// listen to or it lacks the input extension.
typedef int (*installhook_Fn)(KestrovaHookPostFn post, void* context);
// Stops the module's thread; when it returns, post is not called again.
typedef int (*removehook_Fn)(void);
// Keyboard events are delivered only while enabled (off at start).
typedef int (*enablehook_Fn)(int enable);
// Wheel events are delivered only while enabled (off at start).
typedef int (*mousewheelenable_Fn)(int enable);

} // extern "C"

// The file the program loads, from its module folder or the installed module folder.
inline constexpr const char* kHookModuleFileName = "libHook.so";

} // namespace kestrova
