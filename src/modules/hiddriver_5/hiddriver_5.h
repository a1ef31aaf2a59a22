#pragma once
// The C interface of the cable module, shared by the module and the program that loads it. The
// program registers a post function and a context where a window handle would otherwise go; the
// module calls it from its own thread for every monitor message.

#include <cstdint>

namespace kestrova {

extern "C" {

// (context given to Open_DevMonitor, message id, wParam, lParam).
typedef void (*KestrovaPostFn)(void* context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// Which vendor and product id the module looks for; called before anything else.
typedef void (*Set_VIDPID_Fn)(int vendorId, int productId);
// Starts watching for the cable: firstMessage carries status packets (wParam = code * 256 + type,
// lParam = level * 256 + value), secondMessage arrival (wParam 1) and removal (wParam 0).
typedef void (*Open_DevMonitor_Fn)(KestrovaPostFn post, void* context, unsigned firstMessage, unsigned secondMessage);
// Stops the monitor; when it returns, post is not called again.
typedef void (*Close_DevMonitor_Fn)(void);
// Nonzero: the cable device is open.
typedef int (*Open_FeatureDevice_Fn)(void);
typedef void (*Close_FeatureDevice_Fn)(void);
// One feature report, byte 0 the report id. Nonzero on success.
typedef int (*SetFeature_Fn)(const unsigned char* buffer, int length);
// Reads the feature report whose id is in byte 0; the buffer receives it including byte 0.
typedef int (*GetFeature_Fn)(unsigned char* buffer, int length);

} // extern "C"

// The file the program loads, from its module folder or the installed module folder.
inline constexpr const char* kCableModuleFileName = "libhiddriver_5.so";

} // namespace kestrova
