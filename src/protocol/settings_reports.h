#pragma once
// The settings reports built from a record, byte for byte as the mouse reads them.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "protocol/profile_config.h"

namespace kestrova {

using Report = std::vector<std::uint8_t>;

// The page each button slot's macro starts at; four pages apart for slots 1 to 7.
inline constexpr std::array<std::uint8_t, kButtonCount> macroStartPage{1, 5, 9, 13, 17, 21, 25, 0, 0,
                                                                        0, 0, 0, 0, 0, 0, 0, 0, 0};

Report prologueReport();
Report dpiReport(const ProfileConfig& config);
Report lightingReport(const ProfileConfig& config);
Report pollingReport(const ProfileConfig& config);
Report buttonReport(const ProfileConfig& config);

// The event bytes of one macro action on the mouse.
std::vector<std::uint8_t> macroActionEvents(const MacroAction& action);

// Packs a binding's macro into pages numbered from startPage, handing each page to `send`
// before the next one is built.
void sendMacroPages(const ButtonBinding& binding, std::uint8_t startPage,
                    const std::function<void(std::span<const std::uint8_t>)>& send);

} // namespace kestrova
