#pragma once
// What the user arranged in the main window that no profile holds and the settings do not keep
// (its place and size are kept there): the device area's tab and the page's open sections and
// scroll positions. Kept when the window is let go in the tray and given to the window built
// next.

#include <string>

#include "page/ms_5_page_window.h"

namespace kestrova {

struct MainWindowLayout {
    int devicePage = -1;
    // The device tab button that was selected ("option_device_5"); empty: none.
    std::string deviceTab;
    PageLayout page;
};

} // namespace kestrova
