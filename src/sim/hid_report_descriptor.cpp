#include "sim/hid_report_descriptor.h"

namespace kestrova {

namespace {

// Short items: the tag and type in the high six bits, the data size code in the low two.
namespace item {
inline constexpr std::uint8_t kUsagePage = 0x04;
inline constexpr std::uint8_t kUsage = 0x08;
inline constexpr std::uint8_t kLogicalMinimum = 0x14;
inline constexpr std::uint8_t kLogicalMaximum = 0x24;
inline constexpr std::uint8_t kReportSize = 0x74;
inline constexpr std::uint8_t kReportId = 0x84;
inline constexpr std::uint8_t kReportCount = 0x94;
inline constexpr std::uint8_t kCollection = 0xA0;
inline constexpr std::uint8_t kEndCollection = 0xC0;
inline constexpr std::uint8_t kInput = 0x80;
inline constexpr std::uint8_t kOutput = 0x90;
inline constexpr std::uint8_t kFeature = 0xB0;
inline constexpr std::uint8_t kApplication = 0x01;
inline constexpr std::uint8_t kDataVariableAbsolute = 0x02;
} // namespace item

class Writer {
public:
    // The shortest form that holds the value (0 takes one byte, as most descriptors write it).
    void put(std::uint8_t tag, std::uint32_t value) { putIn(tag, value, value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : 4); }
    // Logical limits are signed: a value with its top bit set takes the next longer form.
    void putSigned(std::uint8_t tag, std::uint32_t value) { putIn(tag, value, value <= 0x7F ? 1 : value <= 0x7FFF ? 2 : 4); }
    void putEmpty(std::uint8_t tag) { bytes.push_back(tag); }

    std::vector<std::uint8_t> bytes;

private:
    void putIn(std::uint8_t tag, std::uint32_t value, int size)
    {
        bytes.push_back(static_cast<std::uint8_t>(tag | (size == 4 ? 3 : size)));
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
};

std::uint8_t mainItem(HidReportKind kind)
{
    switch (kind) {
    case HidReportKind::Output:
        return item::kOutput;
    case HidReportKind::Feature:
        return item::kFeature;
    case HidReportKind::Input:
        break;
    }
    return item::kInput;
}

} // namespace

std::vector<std::uint8_t> reportDescriptor(std::span<const HidTopCollection> collections)
{
    Writer w;
    for (const HidTopCollection& c : collections) {
        w.put(item::kUsagePage, c.usagePage);
        w.put(item::kUsage, c.usage);
        w.put(item::kCollection, item::kApplication);
        // Byte arrays: every report is its id and then size - 1 bytes of 0 to 255.
        w.putSigned(item::kLogicalMinimum, 0);
        w.putSigned(item::kLogicalMaximum, 0xFF);
        w.put(item::kReportSize, 8);
        for (const HidReportItem& r : c.reports) {
            w.put(item::kReportId, r.id);
            w.put(item::kReportCount, static_cast<std::uint32_t>(r.size - 1));
            w.put(item::kUsage, 0x01);
            w.put(mainItem(r.kind), item::kDataVariableAbsolute);
        }
        w.putEmpty(item::kEndCollection);
    }
    return w.bytes;
}

} // namespace kestrova
