// The faces as the program meets them: receivers in hidapi's enumeration with keys that pair,
// plug events that name the listed nodes, the GATT service, and the cable module.

#include <algorithm>
#include <set>

#include "sim_rig.h"

namespace kestrova::test {
namespace {

using Faces = SimRig;

TEST_F(Faces, ReceiversListTheirCollectionsWithPairingKeys)
{
    // The last four fields are the usage pages and usages of the output and the input collection
    // this kind shows.
    struct Family {
        Link kind;
        std::uint16_t product;
        std::uint16_t outPage, outUsage, inPage, inUsage;
    };
    // Receiver ids run from 0 in the order of adding, so they index this list. The same kind
    // stands here twice to show that equal receivers still get different keys.
    const std::vector<Family> families{{Link::Receiver24, 0xFA60, 0x000B, 0x0000, 0x000A, 0x0000},
                                       {Link::Receiver24, 0xFA60, 0x000B, 0x0000, 0x000A, 0x0000},
                                       {Link::Receiver4kA, 0xFA65, 0xFF00, 0x0001, 0x000A, 0x0000},
                                       {Link::Receiver4kB, 0xFA65, 0xFF01, 0x0002, 0xFF00, 0x0001}};
    for (const Family& f : families)
        mouse.addReceiver(f.kind);

    const auto listed = hid.enumerate(0x1D57, 0);
    // Four receivers with three collections each.
    EXPECT_EQ(listed.size(), 12u);
    std::set<std::string> keys;
    std::set<std::string> paths;
    for (const ReceiverInfo& r : mouse.receivers()) {
        const Family& f = families[static_cast<std::size_t>(r.id)];
        SCOPED_TRACE(r.id);
        // The collections with this receiver's key are its own: the plain mouse collection and
        // the output and input pair.
        std::vector<std::pair<std::uint16_t, std::uint16_t>> usages;
        // instanceKey is what joins the collections of one receiver, as several receivers can
        // share a product id.
        for (const HidDeviceInfo& d : listed) {
            if (d.instanceKey != r.instanceKey)
                continue;
            EXPECT_EQ(d.productId, f.product);
            usages.emplace_back(d.usagePage, d.usage);
            paths.insert(d.path);
        }
        // The order of the listing is not part of the check, so both sides are sorted.
        std::sort(usages.begin(), usages.end());
        std::vector<std::pair<std::uint16_t, std::uint16_t>> wanted{
            {0x0001, 0x0002}, {f.outPage, f.outUsage}, {f.inPage, f.inUsage}};
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(usages, wanted);
        keys.insert(r.instanceKey);
    }
    // A set drops duplicates, so equal sizes mean that no key and, below, no path is used twice.
    EXPECT_EQ(keys.size(), families.size());
    EXPECT_EQ(paths.size(), listed.size()); // every collection has a node of its own
    // Both Receiver24 entries, three collections each; the other two have product 0xFA65.
    EXPECT_EQ(hid.enumerate(0x1D57, 0xFA60).size(), 6u);
    EXPECT_TRUE(hid.enumerate(0x045E, 0x0403).empty());
}

TEST_F(Faces, ReceiversCanShareAKeyAndComeInAnyNumber)
{
    // The third option is the key. Given twice, it is kept for both, so a key alone does not name
    // one receiver.
    mouse.addReceiver(Link::Receiver24, ReceiverOptions{true, true, "00c0ffee"});
    mouse.addReceiver(Link::Receiver24, ReceiverOptions{true, false, "00c0ffee"});
    for (int i = 0; i < 23; ++i)
        mouse.addReceiver(Link::Receiver24, ReceiverOptions{true, false, {}});
    const auto list = hid.enumerate(0x1D57, 0xFA60);
    // One output collection per receiver, 2 + 23. The shared key then matches the three
    // collections of both its receivers, 6 in all.
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const HidDeviceInfo& d) { return d.usagePage == 0x000B; }), 25);
    EXPECT_EQ(std::count_if(list.begin(), list.end(),
                            [](const HidDeviceInfo& d) { return d.instanceKey == "00c0ffee"; }),
              6);
}

TEST_F(Faces, HandlesKeepTheirOwnQueuesAndDieWithTheReceiver)
{
    const int id = mouse.addReceiver(Link::Receiver24);
    const HidHandle first = open(id, CollectionRole::Input);
    const auto path = collectionPath(id, Link::Receiver24, CollectionRole::Input);
    const HidHandle second = hid.openPath(path);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Node names are exact, as a device node's are.
    EXPECT_EQ(hid.openPath(upper(path)), 0u);
    EXPECT_EQ(hid.openPath(collectionPath(id + 1, Link::Receiver24, CollectionRole::Input)), 0u);

    // One report goes to each open input handle, and draining the first takes nothing from the
    // second.
    mouse.setBattery(42);
    EXPECT_EQ(drain(first).size(), 1u);
    EXPECT_EQ(drain(second).size(), 1u);

    // The wrong kinds of transfer on a collection fail as they would on the device.
    const HidHandle out = open(id, CollectionRole::Output);
    // The same bytes go into each refused transfer, so the collection or the unplugging decides,
    // not the content.
    const ByteVector polling{0x06, 0x09, 0x01, 0x02, 0xFD, 0, 0, 0, 0};
    EXPECT_EQ(hid.sendFeatureReport(first, polling), -1);
    EXPECT_EQ(hid.write(out, polling), -1);

    mouse.plugReceiver(id, false);
    ByteVector buffer(100, 0);
    EXPECT_EQ(hid.read(first, buffer), -1);
    EXPECT_EQ(hid.sendFeatureReport(out, polling), -1);
    EXPECT_TRUE(hid.enumerate(0x1D57, 0xFA60).empty());
    mouse.plugReceiver(id, true);
    EXPECT_EQ(hid.read(first, buffer), -1); // a new arrival needs a new open
    EXPECT_NE(open(id, CollectionRole::Input), 0u);
}

TEST_F(Faces, BlockingReadWaitsOnTheVirtualClock)
{
    const int id = mouse.addReceiver(Link::Receiver24);
    const HidHandle in = open(id, CollectionRole::Input);
    // The next report is due at 250 ms. The first read gives up after its 100 ms; the second waits
    // the remaining 150 ms, not its full 1000, and returns the 8 bytes.
    mouse.setBatteryInterval(Milliseconds{250});
    ByteVector buffer(100, 0);
    EXPECT_EQ(hid.readTimeout(in, buffer, 100), 0);
    EXPECT_EQ(clock.now(), Milliseconds{100});
    EXPECT_EQ(hid.readTimeout(in, buffer, 1000), 8);
    EXPECT_EQ(clock.now(), Milliseconds{250});
    EXPECT_EQ(buffer[2], 0x40);
    EXPECT_TRUE(clock.pauses().empty()); // waiting is not one of the caller's pauses
}

TEST_F(Faces, BluetoothPresenceAndGattService)
{
    EXPECT_TRUE(gatt.services().empty());
    EXPECT_FALSE(gatt.write(bluetoothServicePath(), kGattWriteCharacteristic, ByteVector{0x0C}));
    mouse.setBluetooth(true);

    // Over Bluetooth the mouse shows up twice, as a hid device and as a GATT service.
    const auto present = hid.enumerate(0x045E, 0x0403);
    ASSERT_EQ(present.size(), 1u);
    EXPECT_NE(hid.openPath(present[0].path), 0u);

    const auto devices = gatt.devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_FALSE(devices[0].disconnected);
    const auto services = gatt.services();
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].vendorId, 0x045E);
    EXPECT_EQ(services[0].productId, 0x0403);
    EXPECT_FALSE(devices[0].address.empty());
    EXPECT_EQ(services[0].deviceAddress, devices[0].address);
    // The address ties the hid entry to the GATT device.
    EXPECT_EQ(present[0].instanceKey, devices[0].address);
    const auto& ch = services[0].characteristics;
    EXPECT_TRUE(std::any_of(ch.begin(), ch.end(), [](auto& c) { return c.uuid == 0xFEE3 && c.writable; }));
    EXPECT_TRUE(std::any_of(ch.begin(), ch.end(), [](auto& c) { return c.uuid == 0xFEE4 && c.notifiable; }));

    // These bytes are refused on a wrong characteristic or path and accepted further down on the
    // right ones, so the target makes the difference. For subscribe, 0 is the refusal.
    const ByteVector prologue{0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0, 0};
    EXPECT_FALSE(gatt.write(services[0].path, kGattNotifyCharacteristic, prologue));
    EXPECT_FALSE(gatt.write("/org/bluez/hci0/dev_00_11_22_33_44_55/service0009", kGattWriteCharacteristic, prologue));
    // Object paths are case-sensitive.
    EXPECT_FALSE(gatt.write(upper(services[0].path), kGattWriteCharacteristic, prologue));
    EXPECT_EQ(gatt.subscribe(upper(services[0].path), kGattNotifyCharacteristic, [](auto) {}), 0);
    EXPECT_TRUE(gatt.write(services[0].path, kGattWriteCharacteristic, prologue));
    EXPECT_EQ(gatt.subscribe(services[0].path, kGattWriteCharacteristic, [](auto) {}), 0);

    const int registration = subscribeBluetooth();
    mouse.setBattery(33);
    // The last byte is the battery level just set.
    EXPECT_EQ(notifications, (std::vector<ByteVector>{{0x03, 0x40, 0x01, 33}}));
    gatt.unsubscribe(registration);
    mouse.setBattery(34);
    EXPECT_EQ(notifications.size(), 1u);

    // A live subscription is needed, as the check is that losing the link drops it. The device
    // itself stays listed, marked as disconnected.
    subscribeBluetooth();
    mouse.setBluetooth(false);
    EXPECT_EQ(gatt.subscriptions(), 0u);
    EXPECT_TRUE(gatt.devices()[0].disconnected);
    EXPECT_TRUE(hid.enumerate(0x045E, 0x0403).empty());
}

TEST_F(Faces, PlugEventsCarryTheIdsTheHandlersLookFor)
{
    struct Ids {
        std::uint16_t vendor;
        std::uint16_t product;
        unsigned bus;
    };
    struct Case {
        std::function<void(bool)> plug;
        std::vector<Ids> mustCarry; // each by one arrival at least
    };
    // -1 means not added yet: the first plug adds the receiver, which also plugs it in, and later
    // calls use its id. The void casts give both branches of the conditional the same type.
    int r24 = -1, r4k = -1;
    // The Receiver4kA case has to announce two devices, 0x331A:0x5043 as well as the 0x1D57:0xFA65
    // that hidapi lists.
    const std::vector<Case> cases{
        {[&](bool on) { r24 < 0 ? void(r24 = mouse.addReceiver(Link::Receiver24)) : mouse.plugReceiver(r24, on); },
         {{0x1D57, 0xFA60, kBusUsb}}},
        {[&](bool on) { r4k < 0 ? void(r4k = mouse.addReceiver(Link::Receiver4kA)) : mouse.plugReceiver(r4k, on); },
         {{0x331A, 0x5043, kBusUsb}, {0x1D57, 0xFA65, kBusUsb}}},
        {[&](bool on) { mouse.setBluetooth(on); }, {{0x045E, 0x0403, kBusBluetooth}}},
        {[&](bool on) { mouse.plugCable(on); }, {{0x1D57, 0x2403, kBusUsb}}},
    };
    for (const Case& c : cases) {
        changes.clear();
        c.plug(true);
        ASSERT_FALSE(changes.empty());
        // A copy, since changes is cleared before the removal is compared with it.
        const std::vector<DeviceChange> arrived = changes;
        for (const DeviceChange& ch : arrived)
            EXPECT_EQ(ch.event, DeviceEvent::Arrival);
        for (const Ids& ids : c.mustCarry)
            EXPECT_TRUE(std::any_of(arrived.begin(), arrived.end(), [&](const DeviceChange& ch) {
                // Ids and bus have to match in one and the same event.
                return ch.is(ids.vendor, ids.product) && ch.bus == ids.bus;
            })) << std::hex << ids.vendor << ":" << ids.product;
        changes.clear();
        c.plug(false);
        std::vector<DeviceChange> removed = changes;
        // The event kind is the one field that has to differ, so it is set to Arrival before whole
        // records are compared.
        for (DeviceChange& ch : removed) {
            EXPECT_EQ(ch.event, DeviceEvent::Removal);
            ch.event = DeviceEvent::Arrival;
        }
        // A removal carries what the arrival did, in the reverse order.
        std::reverse(removed.begin(), removed.end());
        EXPECT_EQ(removed, arrived);
    }

    // Removals name the paths hidapi listed as their nodes, so a removal can clear the records of them.
    mouse.plugReceiver(r24, true);
    // Listed before the unplugging, since afterwards there is nothing left to list.
    const auto listed = hid.enumerate(0x1D57, 0xFA60);
    changes.clear();
    mouse.plugReceiver(r24, false);
    for (const HidDeviceInfo& d : listed)
        EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [&](auto& ch) { return ch.node == d.path; }));

    // After stop, a plugging that reported arrivals above has to report nothing.
    events.stop();
    changes.clear();
    mouse.plugReceiver(r24, true);
    EXPECT_TRUE(changes.empty());
}

TEST_F(Faces, CableModuleFindsTheMouseOnlyWhenAskedForItAndPlugged)
{
    cable.openDevMonitor([this](const CableEvent& event) { monitor.push_back(event); });
    mouse.plugCable(true);
    EXPECT_FALSE(cable.openFeatureDevice()); // not told which device to look for
    // The monitor was open when the cable went in, but with no ids set the event is not passed on.
    EXPECT_TRUE(monitor.empty());
    cable.setVidPid(0x1D57, 0x2403);
    EXPECT_TRUE(cable.openFeatureDevice());

    const ByteVector prologue{0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0, 0};
    EXPECT_EQ(cable.setFeature(prologue), static_cast<int>(prologue.size())); // the bytes moved
    // The removal sends one message and closes the device, so both the transfer and a new open
    // fail.
    mouse.plugCable(false);
    EXPECT_EQ(monitor, (std::vector<MonitorMessage>{message::CablePlug{false}}));
    EXPECT_EQ(cable.setFeature(prologue), kTransferFailed);
    EXPECT_FALSE(cable.openFeatureDevice());
    mouse.plugCable(true);
    EXPECT_EQ(monitor.back(), (MonitorMessage{message::CablePlug{true}}));
    EXPECT_EQ(cable.setFeature(prologue), kTransferFailed); // closed by the removal until opened again
    EXPECT_TRUE(cable.openFeatureDevice());
    EXPECT_TRUE(transferred(cable.setFeature(prologue)));

    cable.closeDevMonitor();
    // With the monitor closed, the new level adds no message: the two counted are the plug events.
    mouse.setBattery(10);
    EXPECT_EQ(monitor.size(), 2u);
}

} // namespace
} // namespace kestrova::test
