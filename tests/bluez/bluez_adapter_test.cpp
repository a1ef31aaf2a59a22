// The Bluetooth adapter against the BlueZ stand-in, with the virtual mouse behind it: reports
// go out as write requests in order, notifications reach the decoders, the link's coming and
// going are device changes that take the connection up and down, and what is not the mouse's
// (another device, characteristics that cannot write or notify, empty values) is left alone.

#include "adapter_rig.h"
#include "bluez_fixture.h"
#include "mouse_on_bus.h"
#include "profiles/profile_defaults.h"
#include "common/messages.h"
#include "protocol/settings_reports.h"

namespace kestrova::test {
namespace {

// Stage values, lighting and one button changed, and a short macro on button 2.
ProfileConfig changedProfile()
{
    ProfileConfig p = defaultProfile(u"Over Bluetooth");
    // Values are in steps of 50 DPI: the last, 520, is 26000 on the mouse. 256 and 520 do not fit
    // in one byte, so the upper part of a value is exercised too.
    p.dpiValue = {4, 16, 32, 64, 96, 128, 256, 520};
    p.dpiValueCopy = p.dpiValue;
    p.currentStage = 2;
    p.lightMode = 2;
    p.lightBrightness = 9;
    p.lightColour = Colour{200, 10, 70, 0};
    // A reference into p, so the lines below change the profile itself.
    ButtonBinding& macro = buttonSlot(p, 2);
    macro.functionCode = 17; // a macro
    macro.macroRepeat = 1;
    macro.macroActions[0].kind = 1; // press A
    macro.macroActions[0].code = 0x04;
    macro.macroActions[0].delay = 30;
    macro.macroActions[1].kind = 2; // release A
    macro.macroActions[1].code = 0x04;
    macro.macroActions[1].delay = 30;
    // Must match the entries filled above: one press and one release.
    macro.macroActionCount = 2;
    return p;
}

// QByteArray holds char, which may be signed; the copy turns each element into an unsigned byte,
// so a stored -1 compares equal to 0xFF.
Bytes bytesOf(const QByteArray& a) { return Bytes(a.begin(), a.end()); }

// Gives the tests a common way to a subscribed mouse. The device has to be on the bus and
// connected before connectMouse is called, because the connection is expected to be up as soon as
// the page has started.
class BluezAdapter : public BluezFixture {
protected:
    // The mouse connected with its service, the program started and subscribed.
    void connectMouse(AdapterRig& rig)
    {
        rig.start();
        ASSERT_TRUE(rig.runtime->mode().bleConnected.load());
        // The page only sets a timer for the subscription; firing it by hand spares the test the
        // delay. A registration must exist afterwards, or no notification would arrive.
        rig.fireSubscribeTimer();
        ASSERT_TRUE(rig.ble->hasRegistration());
    }
};

// The expected frames come from the program's own report builders, so comparing the lists checks
// order, completeness and target. The state of the virtual mouse at the end checks separately that
// the contents mean what the profile says.
TEST_F(BluezAdapter, FullApplyArrivesAsWriteRequestsInReportOrder)
{
    const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, true);
    MouseOnBus bridge(standIn(), mouse);
    AdapterRig rig;
    connectMouse(rig);
    EXPECT_TRUE(bridge.waitForCalls(mouse.notify, QStringLiteral("StartNotify"), 1));

    const ProfileConfig p = changedProfile();
    // The record and the full-apply mark must both be in place before runJob, which requests the
    // job and returns only when the runtime is idle.
    rig.setRecord(p);
    rig.runtime->profiles().setFullApply();
    rig.runJob(WorkerJob::Apply);

    // The polling report is not sent over Bluetooth: the link sets its own rate.
    std::vector<Bytes> expected{prologueReport(), dpiReport(p), lightingReport(p), buttonReport(p)};
    // Macro pages follow the four reports. Button 2 has index 1 in the start page table, and each
    // page is copied out of the span it is handed in.
    sendMacroPages(buttonSlot(p, 2), macroStartPage[1],
                   [&](std::span<const std::uint8_t> page) { expected.emplace_back(page.begin(), page.end()); });
    ASSERT_TRUE(bridge.waitForCalls(mouse.write, QStringLiteral("WriteValue"), expected.size()));
    std::vector<Bytes> written;
    for (const BusCall& c : bridge.calls(mouse.write, QStringLiteral("WriteValue"))) {
        written.push_back(bytesOf(c.value));
        EXPECT_EQ(c.writeType.toStdString(), "request");
    }
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(bridge.calls(mouse.notify, QStringLiteral("WriteValue")).empty());
    // The mouse checked every frame and took them.
    EXPECT_EQ(bridge.mouse.refusedCount(), 0);
    // The eighth stage, index 7, was given 520, so the mouse must hold 520 * 50 = 26000.
    EXPECT_EQ(bridge.mouse.state().stages[7].dpi, 520 * 50);
    EXPECT_EQ(bridge.mouse.state().lighting.colour, (Rgb{200, 10, 70}));
}

// The mouse is given its settings before the rig exists, so the record can learn them only through
// the read-back. The second half covers a notification nobody asked for.
TEST_F(BluezAdapter, NotificationsReachTheDecodersAndAnswerTheReadBack)
{
    const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, true);
    MouseOnBus bridge(standIn(), mouse);
    DeviceState changed = bridge.mouse.state();
    changed.stages[0].dpi = 1600;
    changed.stages[3].enabled = false;
    changed.lighting.mode = 3;
    changed.lighting.colour = Rgb{1, 2, 3};
    changed.sensor.angleSnap = 1;
    bridge.mouse.setState(changed);
    AdapterRig rig;
    connectMouse(rig);

    // runJob waits for the worker, but the answer comes back as notifications, so the test also
    // waits for the view to be told that the read-back is over.
    rig.view.expectReply();
    rig.runJob(WorkerJob::ReadBack);
    ASSERT_TRUE(rig.view.waitForReply(5s));
    const ProfileConfig read = rig.record();
    // The mouse reports DPI and the record stores steps of 50, so 1600 is read as 32.
    EXPECT_EQ(read.dpiValue[0], 1600 / 50);
    EXPECT_EQ(read.stageEnabled[3], 0);
    EXPECT_EQ(read.lightMode, 3);
    EXPECT_EQ(read.lightColour, (Colour{1, 2, 3, 0}));
    EXPECT_EQ(read.angleSnap, 1);

    // A stage chosen on the mouse comes as a status notification.
    bridge.mouse.selectStage(5);
    // Its status packet: type, code 0x10, the stage in sixteenths.
    ASSERT_TRUE(rig.waitForNotification([](const Bytes& n) { return n.size() >= 4 && n[1] == 0x10; }));
    // The record holds one less than the number given to selectStage: 5 becomes 4.
    EXPECT_EQ(rig.record().currentStage, 4);
}

// Takes one mouse through link loss, return and unpairing. After each change on the bus nextChange
// must run before the page is checked, since it is what passes the queued change on; until then
// the connection state is the old one.
TEST_F(BluezAdapter, DisconnectTakesTheConnectionDownAndReconnectBringsItBack)
{
    const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, true);
    MouseOnBus bridge(standIn(), mouse);
    AdapterRig rig;
    connectMouse(rig);

    standIn().setConnected(mouse.device, false);
    const auto removal = rig.nextChange();
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->event, DeviceEvent::Removal);
    // The same vendor and product ids that the port lists for the mouse's service.
    EXPECT_TRUE(removal->is(0x045E, 0x0403));
    EXPECT_EQ(removal->bus, kBusBluetooth);
    EXPECT_FALSE(rig.runtime->mode().bleConnected.load());
    EXPECT_FALSE(rig.ble->hasRegistration());
    // The subscription is ended on the bus as well, not just forgotten in the transport.
    EXPECT_TRUE(bridge.waitForCalls(mouse.notify, QStringLiteral("StopNotify"), 1));
    // The filters are empty: a write fails at once and nothing reaches the bus.
    bridge.clear();
    EXPECT_FALSE(rig.ble->writeReport(prologueReport()));
    EXPECT_TRUE(bridge.calls(mouse.write, QStringLiteral("WriteValue")).empty());

    standIn().setConnected(mouse.device, true);
    const auto arrival = rig.nextChange();
    ASSERT_TRUE(arrival);
    EXPECT_EQ(arrival->event, DeviceEvent::Arrival);
    // Node and instance key must survive the reconnect, so that the arrival is matched to the
    // mouse that left.
    EXPECT_EQ(arrival->node, removal->node);
    EXPECT_EQ(arrival->instanceKey, removal->instanceKey);
    EXPECT_TRUE(rig.runtime->mode().bleConnected.load());
    // The arrival only sets the timer again; the new subscription would be made when it fires.
    EXPECT_TRUE(rig.target.running(TimerId::BleSubscribe));

    // Unpaired while connected: the device object goes away.
    standIn().removeDevice(mouse.device);
    const auto unpaired = rig.nextChange();
    ASSERT_TRUE(unpaired);
    EXPECT_EQ(unpaired->event, DeviceEvent::Removal);
    EXPECT_FALSE(rig.runtime->mode().bleConnected.load());
    // A mouse that is merely disconnected stays in the list, marked as such; an unpaired one
    // leaves it.
    EXPECT_TRUE(rig.port.devices().empty());
}

// The mouse is known by what it is, not by where: paired on a second adapter, its link coming
// back is the same arrival, which brings the connection up (and with it the settings check).
TEST_F(BluezAdapter, TheMouseOnASecondAdapterComesBackTheSame)
{
    standIn().addAdapter(QStringLiteral("hci1"));
    // The flag lists are written out because the adapter is the last argument and those before it
    // cannot be skipped.
    const QStringList write{QStringLiteral("write"), QStringLiteral("write-without-response")};
    const QStringList notify{QStringLiteral("read"), QStringLiteral("notify")};
    const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, false, write, notify, QStringLiteral("hci1"));
    // Makes sure the device really sits under hci1; on the first adapter the rest would pass
    // without showing anything about a second one.
    ASSERT_TRUE(mouse.device.startsWith(QStringLiteral("/org/bluez/hci1/"))) << mouse.device.toStdString();
    AdapterRig rig;
    rig.start();
    // Paired but not linked, so the connection seen further down can only come from the arrival.
    EXPECT_FALSE(rig.runtime->mode().bleConnected.load());

    standIn().setConnected(mouse.device, true);
    const auto arrival = rig.nextChange();
    ASSERT_TRUE(arrival);
    EXPECT_EQ(arrival->event, DeviceEvent::Arrival);
    EXPECT_TRUE(arrival->is(0x045E, 0x0403));
    EXPECT_TRUE(rig.runtime->mode().bleConnected.load());

    standIn().setConnected(mouse.device, false);
    const auto removal = rig.nextChange();
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->event, DeviceEvent::Removal);
    EXPECT_FALSE(rig.runtime->mode().bleConnected.load());
}

// The other device connects first and the mouse second. Were the other one announced, its change
// would be at the front of the queue and the instance key check would fail. This order lets the
// test show an absence without waiting for a time limit.
TEST_F(BluezAdapter, AnotherDeviceIsNeitherListedNorAnnounced)
{
    const MouseObjects other = standIn().addDevice(QStringLiteral("00:11:22:33:44:55"),
                                                   QStringLiteral("usb:v046DpC52Bd1201"), false);
    const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, false);
    AdapterRig rig;
    rig.start();
    EXPECT_FALSE(rig.runtime->mode().bleConnected.load());

    standIn().setConnected(other.device, true);
    // One entry although two devices are paired: the mouse, still disconnected.
    EXPECT_TRUE(rig.port.devices().size() == 1 && rig.port.devices()[0].disconnected);
    EXPECT_TRUE(rig.port.services().empty());
    standIn().setConnected(mouse.device, true);
    // The first change reported is the mouse's.
    const auto arrival = rig.nextChange();
    ASSERT_TRUE(arrival);
    // For a Bluetooth device the instance key is its address.
    EXPECT_EQ(arrival->instanceKey, kMouseAddress.toStdString());
    EXPECT_TRUE(rig.runtime->mode().bleConnected.load());
    const auto devices = rig.port.devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].address, kMouseAddress.toStdString());
    EXPECT_FALSE(devices[0].disconnected);
    const auto services = rig.port.services();
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].path, mouse.service.toStdString());
    EXPECT_EQ(services[0].deviceAddress, kMouseAddress.toStdString());
    EXPECT_EQ(services[0].vendorId, 0x045E);
    EXPECT_EQ(services[0].productId, 0x0403);
}

// Runs the same start for each set of flags and compares the connection, the registration and the
// calls seen on the bus.
TEST_F(BluezAdapter, CharacteristicsThatCannotWriteOrNotifyAreNotUsed)
{
    struct Case {
        const char* name;
        QStringList writeFlags;
        QStringList notifyFlags;
        bool present;    // the connection comes up
        bool subscribed; // StartNotify on 0xFEE4
    };
    // The write side decides whether the connection comes up, and either kind of write is enough.
    // The notify side decides only about the subscription, and indicate does not replace notify.
    // In the last row notify is there, but without a connection there is no subscription either.
    const Case cases[] = {
        {"both usable", {QStringLiteral("write")}, {QStringLiteral("notify")}, true, true},
        {"commands only", {QStringLiteral("write-without-response")}, {QStringLiteral("notify")}, true, true},
        {"no notify flag", {QStringLiteral("write")}, {QStringLiteral("read"), QStringLiteral("indicate")}, true, false},
        {"no write flag", {QStringLiteral("read")}, {QStringLiteral("notify")}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's mouse. The adapter goes with it, so it has to be added again
        // before the device.
        standIn().reset();
        standIn().addAdapter();
        const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, true, c.writeFlags, c.notifyFlags);
        MouseOnBus bridge(standIn(), mouse);
        AdapterRig rig;
        rig.start();
        EXPECT_EQ(rig.runtime->mode().bleConnected.load(), c.present ? 1 : 0);
        rig.fireSubscribeTimer();
        EXPECT_EQ(rig.ble->hasRegistration(), c.subscribed);
        if (c.present) {
            EXPECT_TRUE(rig.ble->writeReport(prologueReport()));
        }
        // Calls are seen in the order they were made: once the write is seen, so is a StartNotify.
        EXPECT_TRUE(bridge.waitForCalls(mouse.write, QStringLiteral("WriteValue"), c.present ? 1 : 0));
        EXPECT_EQ(bridge.calls(mouse.notify, QStringLiteral("StartNotify")).size(), c.subscribed ? 1u : 0u);
        if (c.present) {
            // With the write flag the value goes out as a request, which the device answers; with
            // write-without-response alone it goes out as a command.
            EXPECT_EQ(bridge.calls(mouse.write, QStringLiteral("WriteValue"))[0].writeType.toStdString(),
                      c.writeFlags.contains(QStringLiteral("write")) ? "request" : "command");
        }
    }
}

// The empty value is sent ahead of a real one. Once the real one has arrived, an empty one passed
// on would stand before it in the list, so comparing the whole list is enough.
TEST_F(BluezAdapter, AnEmptyNotificationIsNotPassedOn)
{
    const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, true);
    AdapterRig rig;
    connectMouse(rig);

    // The last byte is the level: 0x2A is 42.
    const QByteArray battery("\x03\x41\x05\x2A", 4); // on battery, 42 %
    standIn().notify(mouse.notify, QByteArray());
    standIn().notify(mouse.notify, battery);
    ASSERT_TRUE(rig.waitForNotifications(1));
    EXPECT_EQ(rig.notifications(), std::vector<Bytes>{bytesOf(battery)});
    EXPECT_EQ(rig.runtime->page().battery().level, 42);
}

// Each row gets one step further than the row before: adapter present, powered, mouse paired,
// connected, services resolved, write characteristic usable. The state must name the first step
// that is not met.
TEST_F(BluezAdapter, StateSaysWhatStandsInTheWay)
{
    struct Case {
        const char* name;
        // Runs after the reset and with a fresh adapter in place. That is why the row without an
        // adapter resets once more and the unpaired row has nothing to do.
        std::function<void()> setUp;
        BluezState state;
    };
    const QStringList noWrite{QStringLiteral("read")};
    const QStringList notify{QStringLiteral("notify")};
    const Case cases[] = {
        {"no adapter", [] { standIn().reset(); }, BluezState::NoAdapter},
        {"adapter off",
         [] {
             // An adapter added without a name is hci0, so this switches off the one the loop has
             // just added.
             standIn().setProperties(QStringLiteral("/org/bluez/hci0"), QStringLiteral("org.bluez.Adapter1"),
                                     {{QStringLiteral("Powered"), false}});
         },
         BluezState::AdapterOff},
        {"not paired", [] {}, BluezState::MouseNotPaired},
        {"paired", [] { standIn().addDevice(kMouseAddress, kMouseModalias, false); }, BluezState::MouseNotConnected},
        {"services not resolved",
         [] {
             // Added as disconnected, then only the Connected property is set. Adding it as
             // connected would resolve the services too and give the ready state of the last row.
             const MouseObjects m = standIn().addDevice(kMouseAddress, kMouseModalias, false);
             standIn().setProperties(m.device, QStringLiteral("org.bluez.Device1"), {{QStringLiteral("Connected"), true}});
         },
         BluezState::ServicesNotResolved},
        {"no write characteristic", [&] { standIn().addDevice(kMouseAddress, kMouseModalias, true, noWrite, notify); },
         BluezState::NoMouseService},
        {"ready", [] { standIn().addDevice(kMouseAddress, kMouseModalias, true); }, BluezState::Ready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().reset();
        standIn().addAdapter();
        c.setUp();
        // Built after the row's setup and never started, so the state comes from what is on the
        // bus at that moment, not from reported changes.
        BluezGattPort port;
        EXPECT_EQ(port.state(), c.state) << bluezStateText(port.state());
    }
}

} // namespace
} // namespace kestrova::test
