/*
 * Builds report frames and their 16-bit byte sums. A caller takes a zeroed frame from newReport,
 * fills in the payload and calls sealReport last, since a payload byte changed afterwards would no
 * longer agree with the sum.
 */
#include "protocol/report_frame.h"

namespace kestrova {

std::vector<std::uint8_t> newReport(std::uint8_t id, std::size_t length, std::uint8_t third)
{
    std::vector<std::uint8_t> r(length, 0);
    // length must be at least 3, because these three writes are unchecked.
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

ReceiverReport receiverQueryFrame(std::uint8_t id, std::uint8_t length, std::uint8_t value)
{
    using namespace receiver_query;
    ReceiverReport r{};
    r[0] = kReportId;
    r[1] = kLength;
    r[kQuery] = report_id::kQuery;
    r[kQuery + 1] = id;
    r[kQuery + 2] = length;
    r[kQuery + 3] = value;
    // Unlike sealReport, this sum starts at byte 0, so it must come after the header bytes are
    // set.
    const std::uint16_t sum = byteSum(ConstBytes(r).first(kChecksum));
    r[kChecksum] = static_cast<std::uint8_t>(sum >> 8);
    r[kChecksum + 1] = static_cast<std::uint8_t>(sum);
    return r;
}

bool checksumMatches(ConstBytes report, std::size_t checksumAt)
{
    // Tested first so that the subspan and both reads below stay inside a short reply.
    if (report.size() < checksumAt + 2)
        return false;
    const std::uint16_t sum = byteSum(report.subspan(kPayloadStart, checksumAt - kPayloadStart));
    return report[checksumAt] == static_cast<std::uint8_t>(sum >> 8) &&
           report[checksumAt + 1] == static_cast<std::uint8_t>(sum);
}

} // namespace kestrova
