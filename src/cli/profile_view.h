#pragma once
// A profile record as the tool prints it.

#include "cli/output_tree.h"
#include "protocol/profile_config.h"

namespace kestrova::cli {

OutputTree profileTree(const ProfileConfig& config);
std::string colourText(const Colour& c);
std::string hexBytes(std::span<const std::uint8_t> bytes);

} // namespace kestrova::cli
