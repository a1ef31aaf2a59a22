#pragma once
// Where a test reads a virtual receiver's status packets: the path of its input collection.

#include <string>

#include "sim/virtual_mouse.h"

namespace kestrova::test {

std::string inputPath(const VirtualMouse& mouse, int receiverId);

} // namespace kestrova::test
