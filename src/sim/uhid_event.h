#pragma once
// The events of /dev/uhid, through which the virtual mouse becomes a kernel HID device. Each
// event is one image of kUhidEventSize bytes: a 32-bit type, then the fields of that type at the
// offsets below (host byte order, which is little-endian on every machine we build for).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/byte_io.h"

namespace kestrova {

namespace uhid_layout {
inline constexpr std::size_t kEventSize = 4380;
inline constexpr std::size_t kDataMax = 4096;
inline constexpr std::size_t kType = 0;
inline constexpr std::size_t kPayload = 4;

// UHID_CREATE2, from the payload.
inline constexpr std::size_t kCreateName = 0;
inline constexpr std::size_t kCreateNameSize = 128;
inline constexpr std::size_t kCreatePhys = 128;
inline constexpr std::size_t kCreatePhysSize = 64;
inline constexpr std::size_t kCreateUniq = 192;
inline constexpr std::size_t kCreateUniqSize = 64;
inline constexpr std::size_t kCreateDescriptorSize = 256;
inline constexpr std::size_t kCreateBus = 258;
inline constexpr std::size_t kCreateVendor = 260;
inline constexpr std::size_t kCreateProduct = 264;
inline constexpr std::size_t kCreateVersion = 268;
inline constexpr std::size_t kCreateCountry = 272;
inline constexpr std::size_t kCreateDescriptor = 276;

// UHID_INPUT2.
inline constexpr std::size_t kInputSize = 0;
inline constexpr std::size_t kInputData = 2;

// UHID_OUTPUT (from the kernel).
inline constexpr std::size_t kOutputData = 0;
inline constexpr std::size_t kOutputSize = 4096;
inline constexpr std::size_t kOutputReportType = 4098;

// UHID_GET_REPORT and UHID_SET_REPORT (from the kernel).
inline constexpr std::size_t kRequestId = 0;
inline constexpr std::size_t kRequestReportNumber = 4;
inline constexpr std::size_t kRequestReportType = 5;
inline constexpr std::size_t kSetReportSize = 6;
inline constexpr std::size_t kSetReportData = 8;

// UHID_GET_REPORT_REPLY and UHID_SET_REPORT_REPLY.
inline constexpr std::size_t kReplyId = 0;
inline constexpr std::size_t kReplyError = 4;
inline constexpr std::size_t kGetReplySize = 6;
inline constexpr std::size_t kGetReplyData = 8;
} // namespace uhid_layout

enum class UhidReportType : std::uint8_t { Feature = 0, Output = 1, Input = 2 };

struct UhidDeviceSpec {
    std::string name;
    std::string phys;
    std::string uniq;
    std::uint16_t bus = 0;
    std::uint32_t vendor = 0;
    std::uint32_t product = 0;
    std::vector<std::uint8_t> descriptor;
};

std::vector<std::uint8_t> uhidCreate(const UhidDeviceSpec& device);
std::vector<std::uint8_t> uhidDestroy();
std::vector<std::uint8_t> uhidInput(ConstBytes report);
std::vector<std::uint8_t> uhidGetReportReply(std::uint32_t id, std::uint16_t error, ConstBytes report);
std::vector<std::uint8_t> uhidSetReportReply(std::uint32_t id, std::uint16_t error);

// What the kernel asks of the device. Events that need no answer (start, open, close, stop)
// come as Other.
struct UhidRequest {
    enum class Kind { Output, GetReport, SetReport, Other } kind = Kind::Other;
    std::uint32_t id = 0;
    std::uint8_t reportNumber = 0;
    UhidReportType reportType = UhidReportType::Feature;
    std::vector<std::uint8_t> data; // the report, its id first where it has one
};

// Nothing for an image too short to carry its type, or one whose size field runs past the data.
std::optional<UhidRequest> parseUhidEvent(ConstBytes event);

} // namespace kestrova
