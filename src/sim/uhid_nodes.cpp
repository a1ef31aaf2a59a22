#include "sim/uhid_nodes.h"

#include <array>

#include "protocol/device_ids.h"
#include "sim/device_replies.h"
#include "sim/hid_report_descriptor.h"
#include "sim/report_intake.h"

namespace kestrova {

namespace {

constexpr const char* kBluetoothAddress = "d4:f1:a8:c2:b3:e0";

// The mouse collection's own input report.
constexpr HidReportItem kPointerReport{0x01, 4, HidReportKind::Input};

std::vector<HidReportItem> featurePathReports()
{
    namespace R = sim_report;
    return {{R::kDpi, R::kDpiSize, HidReportKind::Feature},         {R::kLighting, R::kLightingSize, HidReportKind::Feature},
            {R::kPolling, R::kPollingSize, HidReportKind::Feature}, {R::kButtons, R::kButtonsSize, HidReportKind::Feature},
            {R::kMacroPage, R::kChunkSize, HidReportKind::Feature}, {R::kPrologue, R::kPrologueSize, HidReportKind::Feature},
            {R::kQuery, R::kQuerySize, HidReportKind::Feature}};
}

std::vector<HidReportItem> receiver4kOutputReports()
{
    namespace R = sim_report;
    constexpr std::size_t size = sim_reply::kReceiver4kReportSize;
    // Replies come back on the same collection, under the id of the report they carry.
    return {{R::k4kReportId, R::k4kSize, HidReportKind::Output},
            {R::kDpi, size, HidReportKind::Input},
            {R::kLighting, size, HidReportKind::Input},
            {R::kPolling, size, HidReportKind::Input}};
}

HidTopCollection topCollection(const CollectionLayout& c, Link kind)
{
    HidTopCollection top{c.usagePage, c.usage, {}};
    switch (c.role) {
    case CollectionRole::Input:
        top.reports = {{sim_reply::kStatusReportId, sim_reply::kStatusReportSize, HidReportKind::Input}};
        break;
    case CollectionRole::Output:
        top.reports = is4k(kind) ? receiver4kOutputReports() : featurePathReports();
        break;
    case CollectionRole::Other:
        top.reports = {kPointerReport};
        break;
    }
    return top;
}

UhidNode node(std::string name, std::string phys, std::uint16_t bus, std::uint32_t vendor, std::uint32_t product,
              const std::vector<std::pair<CollectionLayout, Link>>& collections)
{
    UhidNode n;
    n.device.name = std::move(name);
    n.device.phys = std::move(phys);
    n.device.bus = bus;
    n.device.vendor = vendor;
    n.device.product = product;
    std::vector<HidTopCollection> tops;
    for (const auto& [c, kind] : collections) {
        tops.push_back(topCollection(c, kind));
        n.roles.push_back(c.role);
    }
    n.device.descriptor = reportDescriptor(tops);
    return n;
}

std::string receiverName(Link kind)
{
    switch (kind) {
    case Link::Receiver4kA:
        return "Kestrova 4K Receiver A";
    case Link::Receiver4kB:
        return "Kestrova 4K Receiver B";
    default:
        return "Kestrova 2.4G Receiver";
    }
}

} // namespace

std::vector<UhidNode> cableNodes()
{
    constexpr std::array<CollectionLayout, 2> collections{{
        {0x000A, 0x0000, 2, 1, CollectionRole::Input},
        {0x000B, 0x0000, 2, 2, CollectionRole::Output},
    }};
    return {node("Kestrova Mouse", "usb-kestrova-cable/input2", kBusUsb, kSimReceiverVendorId, kCableProductId,
                 {{collections[0], Link::Cable}, {collections[1], Link::Cable}})};
}

std::vector<UhidNode> receiverNodes(Link kind, int index, ReceiverLayout layout)
{
    const std::string usb = "usb-kestrova-receiver-" + std::to_string(index);
    std::vector<UhidNode> nodes;
    const auto collections = receiverCollections(kind);
    if (layout == ReceiverLayout::DevicePerCollection) {
        int interface = 0;
        for (const CollectionLayout& c : collections)
            nodes.push_back(node(receiverName(kind), usb + "/input" + std::to_string(interface++), kBusUsb,
                                 kSimReceiverVendorId, receiverProductId(kind), {{c, kind}}));
        return nodes;
    }
    std::vector<std::pair<CollectionLayout, Link>> pointer, reports;
    for (const CollectionLayout& c : collections)
        (c.role == CollectionRole::Other ? pointer : reports).push_back({c, kind});
    nodes.push_back(node(receiverName(kind), usb + "/input0", kBusUsb, kSimReceiverVendorId, receiverProductId(kind),
                         pointer));
    nodes.push_back(node(receiverName(kind), usb + "/input1", kBusUsb, kSimReceiverVendorId, receiverProductId(kind),
                         reports));
    return nodes;
}

std::vector<UhidNode> bluetoothNodes()
{
    constexpr CollectionLayout pointer{0x0001, 0x0002, 0, 1, CollectionRole::Other};
    UhidNode n = node("Kestrova Mouse BLE", "kestrova-bluetooth", kBusBluetooth, kSimBleVendorId, kSimBleProductId,
                      {{pointer, Link::Bluetooth}});
    n.device.uniq = kBluetoothAddress;
    return {n};
}

} // namespace kestrova
