/*
 * Tests of the GATT transport and of the check for a Bluetooth mouse, run mostly against a fake
 * port that serves lists of devices and services and records what is asked of it. A test fills
 * those lists first, then connects, and then writes reports or calls the recorded callbacks as the
 * mouse would. What comes in ends in a recording sink, what goes out in the fake's list of writes.
 * The last tests use a simulated mouse and a scripted HID library in place of, or next to, the
 * fake.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "connection/ble_presence.h"
#include "connection/ble_transport.h"
#include "connection_fakes.h"
#include "sim/sim_gatt.h"
#include "sim/sim_hid_api.h"
#include "sim/virtual_mouse.h"

namespace kestrova {
namespace {

using test::ByteVec;

// The path also keys the fake's write results. Tests append "#2" to it to get a second service on
// the same device.
const std::string kMousePath = "/org/bluez/hci0/dev_D4_F1_A8_C2_B3_E0/service0010";
const std::string kMouseAddress = "D4:F1:A8:C2:B3:E0";

// The value is a copy, because the port is handed a span that need not outlive the call.
struct Write {
    std::string path;
    std::uint16_t uuid;
    ByteVec value;
};

// A port without a device behind it: tests set the lists and play the mouse by calling an entry of
// `callbacks`. Each port method adds to `calls`, so a count of 0 proves that the transport left
// the port alone.
class FakeGatt final : public GattPort {
public:
    std::vector<BluetoothDeviceInfo> deviceList;
    std::vector<GattService> serviceList;
    std::map<std::string, bool> writeResults; // by path; true when missing
    std::vector<Write> writes;
    std::vector<std::pair<std::string, std::uint16_t>> subscribed;
    std::map<int, Notification> callbacks;
    std::vector<int> unsubscribed;
    int calls = 0;

    std::vector<BluetoothDeviceInfo> devices() override
    {
        ++calls;
        return deviceList;
    }
    std::vector<GattService> services() override
    {
        ++calls;
        return serviceList;
    }
    bool write(const std::string& path, std::uint16_t uuid, std::span<const std::uint8_t> value) override
    {
        ++calls;
        writes.push_back({path, uuid, ByteVec(value.begin(), value.end())});
        const auto it = writeResults.find(path);
        // The write is recorded before its result is looked up, so a write that is made to fail
        // still shows in `writes`. A test names just the paths that fail.
        return it == writeResults.end() || it->second;
    }
    int subscribe(const std::string& path, std::uint16_t uuid, Notification callback) override
    {
        ++calls;
        subscribed.emplace_back(path, uuid);
        // Ids follow the number of subscriptions ever made, since `subscribed` never shrinks: the
        // first gets 101, the second 102, and an id does not come back after it was ended.
        const int id = 100 + static_cast<int>(subscribed.size());
        callbacks[id] = std::move(callback);
        return id;
    }
    void unsubscribe(int registration) override
    {
        ++calls;
        unsubscribed.push_back(registration);
        // Dropping the callback makes `callbacks` the set of live subscriptions, while
        // `unsubscribed` keeps the history.
        callbacks.erase(registration);
    }
};

// The flags after the uuid are writable, then notifiable. 0xFEE3 is listed twice, first without
// the write flag, so a successful write shows that the transport looked past the first match by
// uuid.
GattService mouseService(std::string path = kMousePath)
{
    return GattService{std::move(path), kMouseAddress, 0x045E, 0x0403,
                       {GattCharacteristic{0xFEE4, false, true}, GattCharacteristic{0xFEE3, false, false},
                        GattCharacteristic{0xFEE3, true, false}}};
}

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Declaration order matters: the sink refers to the mode and the transport to the port and the
// sink, so the transport is built last and destroyed first, while both still exist.
struct BleFixture : ::testing::Test {
    ConnectionMode mode;
    test::RecordingSink sink{mode};
    FakeGatt gatt;
    BleTransport transport{gatt, sink};

    const ByteVec prologue{0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0x02, 0x0A};

    // Call this after filling the fake's lists, because subscribing looks for the mouse's services
    // in them.
    void connect()
    {
        transport.setFilter(kBleMouseFilter);
        transport.subscribe();
    }
};

// The lists hold a mouse that would match, so the refusal can come only from the missing filter.
// The second write repeats this with the filter cleared explicitly.
TEST_F(BleFixture, WriteWhileDisconnectedFailsWithoutTouchingGatt)
{
    gatt.deviceList = {{kMouseAddress, false}};
    gatt.serviceList = {mouseService()};

    EXPECT_FALSE(transport.writeReport(prologue));
    transport.setFilter(std::nullopt);
    EXPECT_FALSE(transport.writeReport(prologue));

    EXPECT_EQ(gatt.calls, 0);
}

GattService withIds(std::uint16_t vendor, std::uint16_t product)
{
    GattService service = mouseService();
    service.vendorId = vendor;
    service.productId = product;
    return service;
}

// The address given here is the service's. An empty one makes a service that belongs to no device.
GattService ofDevice(std::string address)
{
    GattService service = mouseService();
    service.deviceAddress = std::move(address);
    return service;
}

// Each row after the first departs from the listed mouse in one respect. The address column goes
// into the device list while the service keeps its own, so the two must agree, whatever their
// case. The swapped ids catch a match that ignores which id is which.
TEST_F(BleFixture, ServiceBelongsToTheMouseByIdsAndDeviceAddress)
{
    const struct {
        const char* name;
        GattService service;
        std::string address;
        bool disconnected;
        bool written;
    } cases[] = {
        {"as listed", mouseService(), kMouseAddress, false, true},
        {"address in lower case", mouseService(), lower(kMouseAddress), false, true},
        {"another device's address", mouseService(), "00:11:22:33:44:55", false, false},
        {"disconnected device", mouseService(), kMouseAddress, true, false},
        {"another product", withIds(0x045E, 0x0404), kMouseAddress, false, false},
        {"another vendor", withIds(0x045D, 0x0403), kMouseAddress, false, false},
        {"vendor and product swapped", withIds(0x0403, 0x045E), kMouseAddress, false, false},
        {"a service without a device", ofDevice(""), kMouseAddress, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one port and one transport, so the writes of the row before must go or
        // the count below would include them.
        gatt.writes.clear();
        gatt.deviceList = {{c.address, c.disconnected}};
        gatt.serviceList = {c.service};
        connect();

        EXPECT_EQ(transport.writeReport(prologue), c.written);
        EXPECT_EQ(gatt.writes.size(), c.written ? 1u : 0u);
        transport.unsubscribe();
    }
}

// 996 bytes is the largest report accepted. With 997 the write fails before it reaches the port,
// which is why two writes are recorded for three calls.
TEST_F(BleFixture, WritesTheWholeReportToTheWritableCharacteristic)
{
    gatt.deviceList = {{kMouseAddress, false}};
    gatt.serviceList = {mouseService()};
    connect();
    ByteVec largest(996);
    // The bytes count up from 1 and wrap after 255 to 0, so the last of the 996 is 228. A report
    // cut short or shifted would not compare equal.
    std::iota(largest.begin(), largest.end(), std::uint8_t{1});

    EXPECT_TRUE(transport.writeReport(prologue));
    EXPECT_TRUE(transport.writeReport(largest));
    EXPECT_FALSE(transport.writeReport(ByteVec(997, 1)));

    ASSERT_EQ(gatt.writes.size(), 2u);
    EXPECT_EQ(gatt.writes[0].path, kMousePath);
    EXPECT_EQ(gatt.writes[0].uuid, 0xFEE3);
    EXPECT_EQ(gatt.writes[0].value, prologue);
    EXPECT_EQ(gatt.writes[1].value, largest);
}

// One service that takes the report is enough for success. With the first path failing, the second
// write goes to "#2"; with both failing, the caller gets false.
TEST_F(BleFixture, FailedWriteGoesOnToTheNextService)
{
    const std::string second = kMousePath + "#2";
    gatt.deviceList = {{kMouseAddress, false}};
    gatt.serviceList = {mouseService(), mouseService(second)};
    connect();

    gatt.writeResults[kMousePath] = false;
    EXPECT_TRUE(transport.writeReport(prologue));
    ASSERT_EQ(gatt.writes.size(), 2u);
    EXPECT_EQ(gatt.writes[1].path, second);

    gatt.writeResults[second] = false;
    EXPECT_FALSE(transport.writeReport(prologue));
}

// Subscriptions follow the order of the service list, and each id the port returned is handed back
// on unsubscribing: 101 for the first service, 102 for the second.
TEST_F(BleFixture, SubscribesOnEveryMatchingServiceAndEndsEverySubscription)
{
    const std::string second = kMousePath + "#2";
    gatt.deviceList = {{kMouseAddress, false}};
    gatt.serviceList = {mouseService(), mouseService(second)};
    EXPECT_FALSE(transport.hasRegistration());

    connect();

    EXPECT_TRUE(transport.hasRegistration());
    EXPECT_EQ(gatt.subscribed,
              (std::vector<std::pair<std::string, std::uint16_t>>{{kMousePath, 0xFEE4}, {second, 0xFEE4}}));
    transport.unsubscribe();
    EXPECT_FALSE(transport.hasRegistration());
    EXPECT_EQ(gatt.unsubscribed, (std::vector<int>{101, 102}));
}

// Here 0xFEE4 is writable but not notifiable, so the uuid alone must not lead to a subscription.
TEST_F(BleFixture, NoNotifiableCharacteristicMeansNoRegistration)
{
    gatt.deviceList = {{kMouseAddress, false}};
    gatt.serviceList = {
        GattService{kMousePath, kMouseAddress, 0x045E, 0x0403,
                    {GattCharacteristic{0xFEE4, true, false}, GattCharacteristic{0xFEE3, true, false}}}};
    connect();
    EXPECT_FALSE(transport.hasRegistration());
    EXPECT_TRUE(gatt.subscribed.empty());
}

TEST_F(BleFixture, NotificationsWithDataReachThePage)
{
    gatt.deviceList = {{kMouseAddress, false}};
    gatt.serviceList = {mouseService()};
    connect();
    ASSERT_EQ(gatt.callbacks.size(), 1u);
    // This refers into the fake's map, so it holds only as long as the subscription is not ended.
    const auto& notify = gatt.callbacks.begin()->second;

    // An empty value is dropped by the transport. The sink would have recorded it as an empty
    // entry, and the list below would then have two.
    notify({});
    const ByteVec reply{0xA0, 0x01, 0x10, 0x20};
    notify(reply);

    EXPECT_EQ(sink.notifications(), std::vector<ByteVec>{reply});
}

// Device 0 is disconnected, which leaves 1 to 119. The list stops at 100 addresses, so it runs
// from 1001 to 1100: the skipped device does not use up a place.
TEST_F(BleFixture, DeviceAddressesSkipDisconnectedDevicesAndStopAtOneHundred)
{
    for (int n = 0; n < 120; ++n)
        gatt.deviceList.push_back({"00:00:00:00:" + std::to_string(1000 + n), n == 0});
    transport.refreshDeviceAddresses();
    const auto addresses = transport.deviceAddresses();
    ASSERT_EQ(addresses.size(), 100u);
    EXPECT_EQ(addresses.front(), "00:00:00:00:1001");
    EXPECT_EQ(addresses.back(), "00:00:00:00:1100");
}

// The fixture's own transport never subscribes here, so the one callback belongs to the inner
// transport and must vanish with it.
TEST_F(BleFixture, GoingAwayEndsTheSubscriptions)
{
    gatt.deviceList = {{kMouseAddress, false}};
    gatt.serviceList = {mouseService()};
    {
        BleTransport shortLived(gatt, sink);
        shortLived.setFilter(kBleMouseFilter);
        shortLived.subscribe();
        ASSERT_EQ(gatt.callbacks.size(), 1u);
    }
    EXPECT_TRUE(gatt.callbacks.empty());
}

// The same path from end to end, with a simulated mouse behind the port. The first write comes
// before the filter is set and must fail, so the log is filled by the second one.
TEST(BleWithVirtualMouse, ReportsReachTheMouseAndItsPacketsReachThePage)
{
    VirtualClock clock;
    VirtualMouse mouse(clock);
    mouse.setBluetooth(true);
    SimGatt gatt(mouse);
    ConnectionMode mode;
    test::RecordingSink sink(mode);
    BleTransport transport(gatt, sink);
    const ByteVec prologue{0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0x02, 0x0A};

    EXPECT_FALSE(transport.writeReport(prologue));
    transport.setFilter(kBleMouseFilter);
    transport.subscribe();
    EXPECT_TRUE(transport.hasRegistration());
    EXPECT_TRUE(transport.writeReport(prologue));
    ASSERT_FALSE(mouse.log().empty());
    EXPECT_EQ(mouse.log().back().link.kind, Link::Bluetooth);
    EXPECT_EQ(mouse.log().back().bytes, prologue);

    // The packet must arrive during this call, as nothing is waited for before the sink is read.
    mouse.setBattery(55);
    ASSERT_FALSE(sink.notifications().empty());
    EXPECT_EQ(sink.notifications().back(), statusNotification(batteryPacket(mouse.state())));
}

// The first two nodes each share one id with the mouse, so a match on vendor or product alone
// would be caught. The recorded arguments show that the query names both ids; a 0 would ask for
// any device.
TEST(BlePresence, AsksForTheMousesBluetoothIds)
{
    test::ScriptedHid hid;
    EXPECT_FALSE(bluetoothHidNodePresent(hid));
    hid.addDevice({"/dev/hidraw5", 0x045E, 0x0404, 1, 2, -1, ""});
    hid.addDevice({"/dev/hidraw6", 0x1D57, 0x0403, 1, 2, -1, ""});
    EXPECT_FALSE(bluetoothHidNodePresent(hid));
    hid.addDevice({"/dev/hidraw7", 0x045E, 0x0403, 1, 2, -1, ""});
    EXPECT_TRUE(bluetoothHidNodePresent(hid));
    for (const auto& [vendor, product] : hid.enumerateArguments()) {
        EXPECT_EQ(vendor, 0x045E);
        EXPECT_EQ(product, 0x0403);
    }

    VirtualClock clock;
    VirtualMouse mouse(clock);
    SimHidApi sim(mouse, clock);
    EXPECT_FALSE(bluetoothHidNodePresent(sim));
    mouse.setBluetooth(true);
    EXPECT_TRUE(bluetoothHidNodePresent(sim));
}

// The HID node alone is no connection: reports need the mouse's GATT service.
TEST_F(BleFixture, PresenceAtStartNeedsTheMousesService)
{
    // The expected result follows the writable service and not the HID node: a service without a
    // node is present, a node without a service is not.
    struct Case {
        const char* name;
        bool hidNode;
        std::vector<GattService> services;
        bool withTransport;
        bool present;
    };
    // Neither characteristic has the write flag, so the service matches by ids and address but
    // cannot carry a report.
    GattService readOnly = mouseService();
    readOnly.characteristics = {GattCharacteristic{0xFEE4, false, true}, GattCharacteristic{0xFEE3, false, false}};
    const Case cases[] = {
        {"node and service", true, {mouseService()}, true, true},
        {"service only", false, {mouseService()}, true, true},
        {"node only", true, {}, true, false},
        {"service that cannot be written", true, {readOnly}, true, false},
        {"another device's service", true, {ofDevice("00:11:22:33:44:55")}, true, false},
        {"no transport", true, {mouseService()}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHid hid;
        if (c.hidNode)
            hid.addDevice({"/dev/hidraw7", 0x045E, 0x0403, 1, 2, -1, ""});
        gatt.deviceList = {{kMouseAddress, false}};
        gatt.serviceList = c.services;
        // The transport was given no filter and no subscription, so the answer cannot depend on
        // either.
        const BluetoothPresence p = bluetoothPresence(hid, c.withTransport ? &transport : nullptr);
        EXPECT_EQ(p.hidNode, c.hidNode);
        EXPECT_EQ(p.present(), c.present);
    }
    // Asking leaves the device addresses the writes use as they were.
    EXPECT_TRUE(transport.deviceAddresses().empty());
}

} // namespace
} // namespace kestrova
