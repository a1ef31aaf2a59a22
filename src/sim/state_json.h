#pragma once
// The virtual mouse's state as one line of JSON, for the control protocol's `state` command.

#include <string>

#include "sim/virtual_mouse.h"

namespace kestrova {

std::string mouseStatusJson(const MouseStatus& status);

} // namespace kestrova
