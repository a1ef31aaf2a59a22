/*
 * Translates between the byte images of the kernel's uhid events and the program's own types. The
 * builders start from a zeroed image of full size and fill in the payload at the offsets of
 * uhid_layout; parseUhidEvent() reads a kernel event the other way into a UhidRequest. The id
 * found there goes back in the matching reply. The static assertions tie offsets and constants to
 * linux/uhid.h, so a mismatch stops the build.
 */
#include "sim/uhid_event.h"

#include <linux/uhid.h>

#include <algorithm>
#include <cstddef>

namespace kestrova {

namespace L = uhid_layout;

// The kernel's own declarations are the reference the offsets above are checked against.
static_assert(sizeof(uhid_event) == L::kEventSize);
static_assert(UHID_DATA_MAX == L::kDataMax);
static_assert(offsetof(uhid_event, u) == L::kPayload);
static_assert(offsetof(uhid_create2_req, phys) == L::kCreatePhys);
static_assert(offsetof(uhid_create2_req, uniq) == L::kCreateUniq);
static_assert(offsetof(uhid_create2_req, rd_size) == L::kCreateDescriptorSize);
static_assert(offsetof(uhid_create2_req, bus) == L::kCreateBus);
static_assert(offsetof(uhid_create2_req, vendor) == L::kCreateVendor);
static_assert(offsetof(uhid_create2_req, product) == L::kCreateProduct);
static_assert(offsetof(uhid_create2_req, version) == L::kCreateVersion);
static_assert(offsetof(uhid_create2_req, country) == L::kCreateCountry);
static_assert(offsetof(uhid_create2_req, rd_data) == L::kCreateDescriptor);
static_assert(offsetof(uhid_input2_req, data) == L::kInputData);
static_assert(offsetof(uhid_output_req, size) == L::kOutputSize);
static_assert(offsetof(uhid_output_req, rtype) == L::kOutputReportType);
static_assert(offsetof(uhid_get_report_req, rnum) == L::kRequestReportNumber);
static_assert(offsetof(uhid_get_report_req, rtype) == L::kRequestReportType);
static_assert(offsetof(uhid_set_report_req, size) == L::kSetReportSize);
static_assert(offsetof(uhid_set_report_req, data) == L::kSetReportData);
static_assert(offsetof(uhid_get_report_reply_req, err) == L::kReplyError);
static_assert(offsetof(uhid_get_report_reply_req, size) == L::kGetReplySize);
static_assert(offsetof(uhid_get_report_reply_req, data) == L::kGetReplyData);
// parseUhidEvent() casts the kernel's type byte straight to UhidReportType, which works only while
// the values are equal.
static_assert(static_cast<int>(UhidReportType::Feature) == UHID_FEATURE_REPORT &&
              static_cast<int>(UhidReportType::Output) == UHID_OUTPUT_REPORT &&
              static_cast<int>(UhidReportType::Input) == UHID_INPUT_REPORT);

namespace {

// Zero-filled, so fields that a builder leaves alone, such as version and country in uhidCreate(),
// reach the kernel as 0.
std::vector<std::uint8_t> event(std::uint32_t type)
{
    std::vector<std::uint8_t> image(L::kEventSize, 0);
    writeU32(image, L::kType, type);
    return image;
}

// A view into the image, not a copy: writes through it change the vector, which must not be
// resized meanwhile.
Bytes payload(std::vector<std::uint8_t>& image) { return Bytes(image).subspan(L::kPayload); }

// Fixed-size text fields end in a 0 that the kernel relies on.
void putText(Bytes field, const std::string& text)
{
    // Longer text is cut to leave the last byte untouched, and the zeroed image supplies the
    // ending 0. A 64-byte field holds at most 63 characters.
    const std::size_t n = std::min(text.size(), field.size() - 1);
    std::copy_n(text.begin(), n, field.begin());
}

void putData(Bytes at, ConstBytes data) { std::copy_n(data.begin(), std::min(data.size(), L::kDataMax), at.begin()); }

// Has the same cap as putData(), so the size field agrees with the bytes copied: with the kernel's
// limit of 4096, a report of 5000 bytes goes out as its first 4096 with size 4096.
std::uint16_t dataLength(std::size_t size) { return static_cast<std::uint16_t>(std::min(size, L::kDataMax)); }

} // namespace

std::vector<std::uint8_t> uhidCreate(const UhidDeviceSpec& d)
{
    auto image = event(UHID_CREATE2);
    const Bytes p = payload(image);
    putText(p.subspan(L::kCreateName, L::kCreateNameSize), d.name);
    putText(p.subspan(L::kCreatePhys, L::kCreatePhysSize), d.phys);
    putText(p.subspan(L::kCreateUniq, L::kCreateUniqSize), d.uniq);
    writeU16(p, L::kCreateDescriptorSize, dataLength(d.descriptor.size()));
    writeU16(p, L::kCreateBus, d.bus);
    writeU32(p, L::kCreateVendor, d.vendor);
    writeU32(p, L::kCreateProduct, d.product);
    putData(p.subspan(L::kCreateDescriptor), d.descriptor);
    return image;
}

std::vector<std::uint8_t> uhidDestroy() { return event(UHID_DESTROY); }

std::vector<std::uint8_t> uhidInput(ConstBytes report)
{
    auto image = event(UHID_INPUT2);
    const Bytes p = payload(image);
    writeU16(p, L::kInputSize, dataLength(report.size()));
    putData(p.subspan(L::kInputData), report);
    return image;
}

// The id must be the one from the request being answered, as the kernel matches replies by it. An
// empty report gives size 0 and no data.
std::vector<std::uint8_t> uhidGetReportReply(std::uint32_t id, std::uint16_t error, ConstBytes report)
{
    auto image = event(UHID_GET_REPORT_REPLY);
    const Bytes p = payload(image);
    writeU32(p, L::kReplyId, id);
    writeU16(p, L::kReplyError, error);
    writeU16(p, L::kGetReplySize, dataLength(report.size()));
    putData(p.subspan(L::kGetReplyData), report);
    return image;
}

std::vector<std::uint8_t> uhidSetReportReply(std::uint32_t id, std::uint16_t error)
{
    auto image = event(UHID_SET_REPORT_REPLY);
    const Bytes p = payload(image);
    writeU32(p, L::kReplyId, id);
    writeU16(p, L::kReplyError, error);
    return image;
}

// Gives nullopt for an event too short to hold its type or with a size field above kDataMax. Event
// types not handled here give a request left at its defaults instead.
std::optional<UhidRequest> parseUhidEvent(ConstBytes image)
{
    if (image.size() < L::kPayload)
        return std::nullopt;
    // The kernel may write short events; what it left out is 0.
    std::vector<std::uint8_t> whole(L::kEventSize, 0);
    std::copy_n(image.begin(), std::min(image.size(), whole.size()), whole.begin());
    const ConstBytes p = ConstBytes(whole).subspan(L::kPayload);
    UhidRequest r;
    // The size is checked before the copy, which keeps the range inside the image. If the size
    // says 8 but only 5 data bytes arrived, the last 3 are 0.
    auto takeData = [&](std::size_t at, std::size_t size) {
        if (size > L::kDataMax)
            return false;
        r.data.assign(p.begin() + static_cast<std::ptrdiff_t>(at), p.begin() + static_cast<std::ptrdiff_t>(at + size));
        return true;
    };
    switch (readU32(whole, L::kType)) {
    case UHID_OUTPUT:
        r.kind = UhidRequest::Kind::Output;
        r.reportType = static_cast<UhidReportType>(readU8(p, L::kOutputReportType));
        if (!takeData(L::kOutputData, readU16(p, L::kOutputSize)))
            return std::nullopt;
        // An output event has no field for the report number, so it is taken from the first data
        // byte, which also stays in data.
        r.reportNumber = r.data.empty() ? 0 : r.data[0];
        return r;
    case UHID_GET_REPORT:
    case UHID_SET_REPORT:
        // Both requests keep id, number and type at the same offsets; only SetReport also brings
        // data.
        r.kind = readU32(whole, L::kType) == UHID_GET_REPORT ? UhidRequest::Kind::GetReport : UhidRequest::Kind::SetReport;
        r.id = readU32(p, L::kRequestId);
        r.reportNumber = readU8(p, L::kRequestReportNumber);
        r.reportType = static_cast<UhidReportType>(readU8(p, L::kRequestReportType));
        if (r.kind == UhidRequest::Kind::SetReport && !takeData(L::kSetReportData, readU16(p, L::kSetReportSize)))
            return std::nullopt;
        return r;
    default:
        return r;
    }
}

} // namespace kestrova
