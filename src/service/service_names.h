#pragma once
// The names of the program's session-bus service. The interface only ever grows: members are
// added, never changed or removed, so that every client written against it keeps working.

#include <string_view>

namespace kestrova::service {

inline constexpr std::string_view kBusName = "org.kestrova.Kestrova1";
inline constexpr std::string_view kInterface = "org.kestrova.Kestrova1";
// The ObjectManager; each mouse is an object below it.
inline constexpr std::string_view kRootPath = "/org/kestrova/Kestrova1";
inline constexpr std::string_view kMousePath = "/org/kestrova/Kestrova1/mouse0";
inline constexpr std::string_view kErrorPrefix = "org.kestrova.Kestrova1.Error.";

} // namespace kestrova::service
