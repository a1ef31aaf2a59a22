#pragma once
// The entry of the focus module (libfocus.so), shared by the module and the program that loads
// it. The module holds the X11 and wlroots focus sources and is loaded only when the application
// rules ask for a source, so that a program without rules maps none of their libraries (xcb,
// libwayland-client and theirs).

#include <memory>
#include <string>

#include "common/focus_source.h"

namespace kestrova {

inline constexpr char kFocusModuleFileName[] = "libfocus.so";
inline constexpr char kFocusConnectEntry[] = "kestrova_focus_connect";

enum class FocusModuleSource : int { X11 = 1, Wlroots = 2 };

extern "C" {
// A source of that kind on display (empty: the session's) in source, or false with why in error.
typedef bool (*FocusConnectFn)(FocusModuleSource kind, const std::string& display,
                               std::unique_ptr<FocusSource>& source, std::string& error);
}

} // namespace kestrova
