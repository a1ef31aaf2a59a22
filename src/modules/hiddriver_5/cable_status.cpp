#include "modules/hiddriver_5/cable_status.h"

#include <limits>

namespace kestrova {

namespace {

constexpr std::uint16_t kReportPage = 0x000B;
constexpr std::uint16_t kStatusPage = 0x000A;
constexpr std::uint16_t kFirstVendorPage = 0xFF00;

int rank(std::uint16_t usagePage, std::uint16_t preferred, std::uint16_t second)
{
    if (usagePage == preferred)
        return 0;
    if (usagePage == second)
        return 1;
    if (usagePage >= kFirstVendorPage)
        return 2;
    return 3;
}

std::string best(std::span<const CableCollection> collections, std::uint16_t preferred, std::uint16_t second)
{
    const CableCollection* chosen = nullptr;
    int chosenRank = std::numeric_limits<int>::max();
    for (const CableCollection& c : collections) {
        const int r = rank(c.usagePage, preferred, second);
        if (r < chosenRank) {
            chosen = &c;
            chosenRank = r;
        }
    }
    return chosen ? chosen->path : std::string();
}

} // namespace

std::optional<MonitorPost> statusPostOf(std::span<const std::uint8_t> report)
{
    if (report.size() < kStatusReportMinLength || report[kStatusReportIdAt] != kStatusReportId)
        return std::nullopt;
    MonitorPost post;
    post.wParam = static_cast<std::uintptr_t>(report[kStatusCodeAt]) * 256u + report[kStatusTypeAt];
    post.lParam = static_cast<std::intptr_t>(report[kStatusLevelAt]) * 256 + report[kStatusValueAt];
    return post;
}

CablePaths chooseCablePaths(std::span<const CableCollection> collections)
{
    return {best(collections, kReportPage, kStatusPage), best(collections, kStatusPage, kReportPage)};
}

} // namespace kestrova
