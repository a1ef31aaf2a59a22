#pragma once
// HID report descriptors for the virtual mouse's kernel devices: each top-level collection with
// its usage page and usage, and in it the reports it carries, each an array of bytes under a
// report id. Only what the kernel and hidapi read from a descriptor is said: the collections'
// usages, the report ids, types and sizes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrova {

enum class HidReportKind : std::uint8_t { Input, Output, Feature };

struct HidReportItem {
    std::uint8_t id = 0;
    std::size_t size = 0; // bytes, the report id included
    HidReportKind kind = HidReportKind::Input;
};

struct HidTopCollection {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::vector<HidReportItem> reports;
};

std::vector<std::uint8_t> reportDescriptor(std::span<const HidTopCollection> collections);

} // namespace kestrova
