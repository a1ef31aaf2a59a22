#pragma once
// Application switching for a window test: two profiles, "Work" selected, no desktop that could
// report the window in front, selections always taken and nothing said.

#include <filesystem>

#include "shell/app_switching.h"
#include "support/disk_store_files.h"

namespace kestrova::test {

inline AppSwitchingParts workAndGameSwitching(const std::filesystem::path& folder)
{
    return AppSwitchingParts{diskFiles(), folder, folder, FocusSession{},
                             [] {
                                 SwitchState s;
                                 s.profiles = {u"Work", u"Game"};
                                 s.selectedProfile = u"Work";
                                 return s;
                             },
                             [](const std::u16string&) { return true; }, [](const QString&) {}, [](const QString&) {}};
}

} // namespace kestrova::test
