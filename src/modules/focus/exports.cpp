/*
 * Gives the program that loads the module one entry point, which connects to the X11 or wlroots
 * focus source according to kind and hands its ownership to the caller.
 */
#include "modules/focus/focus_module.h"
#include "platform/focus/wlr_focus_source.h"
#include "platform/focus/x11_focus_source.h"

namespace kestrova {

// C linkage keeps the name unmangled, so it can be looked up as kFocusConnectEntry; default
// visibility keeps it exported.
extern "C" __attribute__((visibility("default"))) bool kestrova_focus_connect(FocusModuleSource kind,
                                                                              const std::string& display,
                                                                              std::unique_ptr<FocusSource>& source,
                                                                              std::string& error)
{
    if (kind == FocusModuleSource::X11)
        source = X11FocusSource::connect(display, error);
    else if (kind == FocusModuleSource::Wlroots)
        source = WlrFocusSource::connect(display, error);
    return source != nullptr;
}

// The program calls it through this type: a change of either side fails to build.
static_assert(std::is_same_v<decltype(&kestrova_focus_connect), FocusConnectFn>);

} // namespace kestrova
