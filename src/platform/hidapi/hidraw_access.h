#pragma once
// Why a node of the mouse cannot be opened, in one line a user can act on. Access to the
// mouse's nodes comes from the udev rule 70-kestrova.rules (installed by the package); the
// program never needs root.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "protocol/hid_api.h"

namespace kestrova {

inline constexpr const char* kUdevRuleFile = "70-kestrova.rules";

// For EACCES or EPERM: names the node and the exact fix (the package, or the rule file copied
// into /etc/udev/rules.d/ and the two udevadm commands); otherwise the system's reason.
// ruleFile is where this program's copy of the rule is.
std::string hidrawOpenFailureText(const std::string& node, int error, const std::string& ruleFile);

// This program's copy of the rule: the installed one under the program's prefix when it is
// there, else the source tree's packaging/ copy.
std::string udevRuleSource();

// Opens the node for reading and writing once; 0 when that works, else errno.
int tryOpenNode(const std::string& node);
using NodeOpener = std::function<int(const std::string& node)>;

// Every node of these products that hid lists, each tried once; one line per node that does not
// open. The callers give the products the program opens: the receivers and the cable. The
// mouse's Bluetooth node is only looked for, never opened (its settings go through the
// Bluetooth service), so its rights cannot stand in the way.
std::vector<std::string> nodeAccessProblems(HidApi& hid, std::uint16_t vendorId,
                                            std::span<const std::uint16_t> productIds,
                                            const NodeOpener& open = tryOpenNode);

} // namespace kestrova
