#include "protocol/report_frame.h"

namespace kestrova {

std::vector<std::uint8_t> newReport(std::uint8_t id, std::size_t length, std::uint8_t third)
{
    std::vector<std::uint8_t> r(length, 0);
    r[0] = id;
    r[1] = static_cast<std::uint8_t>(length);
    r[2] = third;
    return r;
}

void sealReport(Bytes report, std::size_t checksumAt)
{
    const std::uint16_t sum = byteSum(ConstBytes(report).subspan(kPayloadStart, checksumAt - kPayloadStart));
    report[checksumAt] = static_cast<std::uint8_t>(sum >> 8);
    report[checksumAt + 1] = static_cast<std::uint8_t>(sum);
}

bool checksumMatches(ConstBytes report, std::size_t checksumAt)
{
    if (report.size() < checksumAt + 2)
        return false;
    const std::uint16_t sum = byteSum(report.subspan(kPayloadStart, checksumAt - kPayloadStart));
    return report[checksumAt] == static_cast<std::uint8_t>(sum >> 8) &&
           report[checksumAt + 1] == static_cast<std::uint8_t>(sum);
}

} // namespace kestrova
