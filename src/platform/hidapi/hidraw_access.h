#pragma once
// Why a hidraw node cannot be opened, in words a user can act on. Access to the mouse's nodes
// comes from the udev rule shipped as packaging/70-kestrova.rules; the program never needs root.

#include <optional>
#include <string>

namespace kestrova {

inline constexpr const char* kUdevRuleFile = "70-kestrova.rules";

// For EACCES or EPERM: names the node and how to install the rule; otherwise the system's reason.
std::string hidrawOpenFailureText(const std::string& node, int error);

// Opens the node once; nullopt when that works, else hidrawOpenFailureText for the error.
std::optional<std::string> hidrawOpenProblem(const std::string& node);

} // namespace kestrova
