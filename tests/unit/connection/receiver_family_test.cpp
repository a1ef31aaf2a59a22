/*
 * Drives ReceiverFamily pass by pass on the test's own thread, with scripted collections in place
 * of hardware. A test lists devices, lets enumerate open and record them, queues reports and then
 * calls readPass; the enumeration has to come first because it creates the listeners. A listener's
 * first report claims the output collection that has the listener's key, and if that report is of
 * type 3 it also binds the pair and publishes the output handle in the shared ConnectionMode. The
 * effects are read back from the recorded sink, timer and view calls and from the scripted layer's
 * count of open and closed handles.
 */
#include <gtest/gtest.h>

#include <optional>

#include "connection/receiver_family.h"
#include "connection_fakes.h"
#include "common/messages.h"

namespace kestrova {
namespace {

using test::ByteVec;

// Filled by position in usagesOf, so the order of the fields must match the braces there.
struct Usages {
    std::uint16_t product, outPage, outUsage, inPage, inUsage;
};

Usages usagesOf(Link kind)
{
    if (kind == Link::Receiver4kA)
        return {0xFA65, 0xFF00, 0x0001, 0x000A, 0x0000};
    // Page 0xFF00 with usage 1 is the input here but the output of Receiver4kA, under the same
    // product id. The role of such a collection therefore depends on the family that looks at it.
    if (kind == Link::Receiver4kB)
        return {0xFA65, 0xFF01, 0x0002, 0xFF00, 0x0001};
    return {0xFA60, 0x000B, 0x0000, 0x000A, 0x0000};
}

// Report id, packet type, code, value, level: the packet as a receiver's input report.
ByteVec report(std::uint8_t id, std::uint8_t type, std::uint8_t code = 0x41, std::uint8_t value = 5,
               std::uint8_t level = 80)
{
    // Bytes past the fifth stay zero. The decode24 log prints the fields as two hex words, the
    // later byte first: code 0x41 with type 3 reads 4103, and level 80 (0x50) with value 5 reads
    // 5005.
    ByteVec r(64, 0);
    r[0] = id;
    r[1] = type;
    r[2] = code;
    r[3] = value;
    r[4] = level;
    return r;
}

// Members are initialised in the order they are declared, so mode and clock must stand before the
// recorders built on them, and services after everything it is given.
struct FamilyFixture : ::testing::Test {
    VirtualClock clock;
    ConnectionMode mode;
    test::RecordingSink sink{mode};
    test::RecordingView view;
    test::RecordingTarget target{clock};
    test::ScriptedHid hid;
    // Families see later changes to this flag, so a test can pause listeners that already exist.
    std::atomic<int> pause{0};
    ReceiverServices services{hid, mode, sink, target, view, pause, nullptr};

    struct Receiver {
        std::string output;
        std::string input;
    };

    // Node names say nothing of the receiver, so only the keys can pair collections.
    std::string nextNode() { return "/dev/hidraw" + std::to_string(nodes++); }

    // A receiver's three collections, all with `key` unless the input is given one of its own.
    Receiver addReceiver(Link kind, const std::string& key, std::optional<std::string> inputKey = std::nullopt)
    {
        const Usages u = usagesOf(kind);
        // Braces evaluate from left to right: the first receiver has output hidraw0 and input
        // hidraw1, and its plain mouse collection becomes hidraw2. The input is nevertheless
        // listed before the output.
        Receiver r{nextNode(), nextNode()};
        hid.addDevice({nextNode(), 0x1D57, u.product, 0x0001, 0x0002, 0, key});
        hid.addDevice({r.input, 0x1D57, u.product, u.inPage, u.inUsage, 1, inputKey.value_or(key)});
        hid.addDevice({r.output, 0x1D57, u.product, u.outPage, u.outUsage, 1, key});
        return r;
    }
    // A lone 2.4 GHz output collection.
    std::string addOutput(const std::string& key)
    {
        std::string node = nextNode();
        hid.addDevice({node, 0x1D57, 0xFA60, 0x000B, 0x0000, 1, key});
        return node;
    }

    // Keeps counting when clearDevices empties the list, so no two cases of a test share a node
    // name.
    int nodes = 0;

    static void passes(ReceiverFamily& family, int count)
    {
        // One round gives every listener a single read, so a listener needs as many rounds as it
        // has reports queued.
        for (int n = 0; n < count; ++n)
            for (std::size_t i = 0; i < family.listenerCount(); ++i)
                family.readPass(i);
    }
};

TEST_F(FamilyFixture, FirstReportAfterARescanDecidesTheBinding)
{
    // The type of the first report settles the binding, whatever its id. After a first report of
    // type 5 the two status packets that follow neither bind nor reach the decoder. The switch
    // call and the watchdog go with id 3 and type 3 together, which is why the last case decodes
    // twice but switches once.
    const struct {
        const char* name;
        std::vector<ByteVec> reports;
        bool bound;
        std::vector<std::string> sinkCalls;
        int watchdogs;
    } cases[] = {
        {"status packet binds", {report(3, 3, 0x10, 0x30, 0)}, true, {"switch24 on", "decode24 1003 0030"}, 1},
        {"other kind first stays unbound", {report(3, 5), report(3, 3), report(3, 3)}, false, {}, 0},
        {"report id 2 binds but is not decoded",
         {report(2, 3), report(3, 3, 0x41, 5, 80)},
         true,
         {"switch24 on", "decode24 4103 5005"},
         1},
        {"later packet of another type is decoded without feeding the watchdog",
         {report(3, 3, 0x10, 0x20, 0), report(3, 2, 0x10, 0x30, 0)},
         true,
         {"switch24 on", "decode24 1003 0020", "decode24 1002 0030"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode outlives the family of each case. The second case expects 0 here, and without
        // the reset it could meet the handle that the first case bound.
        mode.receiver24Output = 0;
        sink.calls.clear();
        target.clear();
        hid.clearDevices();
        const Receiver r = addReceiver(Link::Receiver24, "1a2b3c4d");
        ReceiverFamily family(Link::Receiver24, services);
        family.enumerate();
        for (const ByteVec& rep : c.reports)
            hid.queueReport(r.input, rep);
        // One pass more than there are reports, to show that a read with nothing queued adds no
        // call.
        passes(family, static_cast<int>(c.reports.size()) + 1);

        // Claiming needs just a matching key, so it holds for the unbound case too; the binding
        // index tells the two apart.
        EXPECT_TRUE(family.listenerClaimed(0));
        EXPECT_EQ(family.listenerBinding(0), c.bound ? 4 : -1);
        EXPECT_EQ(sink.calls.lines(), c.sinkCalls);
        EXPECT_EQ(target.logStarting("set Watchdog24G").size(), static_cast<std::size_t>(c.watchdogs));
        const HidHandle output = hid.handleOf(r.output);
        EXPECT_EQ(mode.receiver24Output.load(), c.bound ? output : 0);
        EXPECT_EQ(family.boundSlot().path, c.bound ? r.output : "");
        if (c.bound) {
            EXPECT_EQ(mode.receiver24Input.load(), hid.handleOf(r.input));
            EXPECT_EQ(target.logStarting("set Watchdog24G"), std::vector<std::string>{"set Watchdog24G 6000"});
        }
    }
}

TEST_F(FamilyFixture, AnInputBindsTheOutputWithItsKey)
{
    const struct {
        const char* name;
        std::vector<std::string> outputKeys; // listed in this order, before the input
        std::string inputKey;
        int boundOutput; // index into outputKeys; -1: none
    } cases[] = {
        {"its receiver's output", {"/sys/devices/usb1/1-2"}, "/sys/devices/usb1/1-2", 0},
        {"its own receiver's, not the first listed",
         {"/sys/devices/usb1/1-2", "/sys/devices/usb1/1-3"},
         "/sys/devices/usb1/1-3",
         1},
        {"keys that differ only in case are one", {"d4:f1:a8:c2:b3:e0"}, "D4:F1:A8:C2:B3:E0", 0},
        {"a key that only begins another is not it", {"/sys/devices/usb1/1-2"}, "/sys/devices/usb1/1-2.1", -1},
        {"an input without a key binds no output with one", {"/sys/devices/usb1/1-2"}, "", -1},
        {"an output without a key binds no input with one", {""}, "/sys/devices/usb1/1-2", -1},
        {"collections without a key pair with each other", {"/sys/devices/usb1/1-2", ""}, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hid.clearDevices();
        std::vector<std::string> outputs;
        // The order of the outputs matters: with the wanted key in second place, a family that
        // took the first output it had recorded would fail.
        for (const std::string& key : c.outputKeys)
            outputs.push_back(addOutput(key));
        const std::string input = nextNode();
        hid.addDevice({input, 0x1D57, 0xFA60, 0x000A, 0x0000, 1, c.inputKey});
        ReceiverFamily family(Link::Receiver24, services);
        family.enumerate();
        hid.queueReport(input, report(3, 3));
        // One pass is enough, because the same report both claims and binds.
        family.readPass(0);

        EXPECT_EQ(family.boundSlot().path, c.boundOutput < 0 ? "" : outputs[static_cast<std::size_t>(c.boundOutput)]);
        EXPECT_EQ(family.listenerClaimed(0), c.boundOutput >= 0);
        const auto recorded = family.outputs();
        // The claim writes the input's handle into the matching entry and leaves the others at 0.
        // In the second case entry 1 holds the handle and entry 0 stays 0.
        for (std::size_t i = 0; i < recorded.size(); ++i)
            EXPECT_EQ(recorded[i].inputHandle, static_cast<int>(i) == c.boundOutput ? hid.handleOf(input) : 0u) << i;
    }
}

TEST_F(FamilyFixture, InputWithoutOutputOfItsKeyNeverBinds)
{
    // The two keys differ, so the input has an output beside it that belongs to another receiver
    // as far as the family can tell.
    const Receiver r = addReceiver(Link::Receiver24, "aaaa0001", "bbbb0002");
    ReceiverFamily family(Link::Receiver24, services);
    family.enumerate();
    hid.queueReport(r.input, report(3, 3));
    passes(family, 2);

    EXPECT_FALSE(family.listenerClaimed(0));
    EXPECT_EQ(family.listenerBinding(0), -1);
    EXPECT_TRUE(sink.calls.lines().empty());
    EXPECT_EQ(family.outputs().at(0).inputHandle, 0u);
    // The report was taken from the queue all the same: an unpaired listener reads and drops.
    EXPECT_EQ(hid.pendingReports(r.input), 0u);
}

TEST_F(FamilyFixture, EachFamilyFeedsItsWatchdogAndDecoder)
{
    // Receiver24 repeats its switch call with each status packet, while the 4k families make their
    // call once, at the first of the two.
    const struct {
        Link kind;
        TimerId watchdog;
        std::vector<std::string> sinkCalls;
        const char* tabButton;
        // A pointer to member, so that one loop can check a different handle of the mode for each
        // family.
        std::atomic<HidHandle> ConnectionMode::*transportOutput;
    } cases[] = {
        {Link::Receiver24,
         TimerId::Watchdog24G,
         {"switch24 on", "decode24 4103 5005", "switch24 on", "decode24 4103 5005"},
         "show option_device_5",
         &ConnectionMode::receiver24Output},
        {Link::Receiver4kA,
         TimerId::Watchdog4kA,
         {"set4k A on", "decode4kA 4103 5005", "decode4kA 4103 5005"},
         "show option_device_6",
         &ConnectionMode::receiver4kAOutput},
        {Link::Receiver4kB,
         TimerId::Watchdog4kB,
         {"set4k B on", "decode4kB 100", "decode4kB 100"},
         "show option_device_5",
         &ConnectionMode::receiver4kBOutput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        sink.calls.clear();
        target.clear();
        view.clear();
        hid.clearDevices();
        const Receiver r = addReceiver(c.kind, "0c0ffee0");
        ReceiverFamily family(c.kind, services);
        family.enumerate();
        ASSERT_EQ(family.listenerCount(), 1u);
        hid.queueReport(r.input, report(3, 3));
        hid.queueReport(r.input, report(3, 3));
        passes(family, 2);

        EXPECT_EQ(sink.calls.lines(), c.sinkCalls);
        // Both reports are status packets, and each sets the watchdog anew; one setting would mean
        // that the second report did not extend it.
        EXPECT_EQ(target.log(), std::vector<std::string>(2, "set " + std::string(timerName(c.watchdog)) + " 6000"));
        EXPECT_TRUE(target.posts().empty());
        // Two reports show the button twice. Receiver24 and Receiver4kB show theirs once more,
        // which makes three against two for Receiver4kA.
        EXPECT_EQ(view.starting(c.tabButton).size(), 2u + (c.kind == Link::Receiver4kA ? 0u : 1u));
        EXPECT_EQ((mode.*c.transportOutput).load(), hid.handleOf(r.output));
        EXPECT_EQ(family.listenerBinding(0), c.kind == Link::Receiver24 ? 4 : 0);
    }
    // Family B gets the whole report buffer.
    const auto reports = sink.reports4kB();
    ASSERT_FALSE(reports.empty());
    // The buffer is 100 bytes long, so the 64 bytes of the report are followed by 36 zeros. The
    // 100 in the decode4kB log is this length.
    ByteVec expected(100, 0);
    const ByteVec sent = report(3, 3);
    std::copy(sent.begin(), sent.end(), expected.begin());
    EXPECT_EQ(reports.back(), expected);
}

TEST_F(FamilyFixture, TwoListenersOnOneKeyShareTheOutputEntryAndBindOnTheirOwnFirstReport)
{
    const Receiver r = addReceiver(Link::Receiver24, "5a5a5a5a");
    const std::string secondInput = nextNode();
    hid.addDevice({secondInput, 0x1D57, 0xFA60, 0x000A, 0x0000, 1, "5a5a5a5a"});
    ReceiverFamily family(Link::Receiver24, services);
    family.enumerate();
    ASSERT_EQ(family.listenerCount(), 2u);

    // Listener 0 starts with a status packet and binds; listener 1 starts with type 5 and stays
    // unbound, although its key has already been bound through the other.
    hid.queueReport(r.input, report(3, 3));
    family.readPass(0);
    hid.queueReport(secondInput, report(3, 5));
    family.readPass(1);

    EXPECT_EQ(family.listenerBinding(0), 4);
    EXPECT_EQ(family.listenerBinding(1), -1);
    EXPECT_TRUE(family.listenerClaimed(1));
    // The later claim overwrites the input handle in the shared entry. The bound slot keeps the
    // handle of the listener that bound, so the two may differ.
    EXPECT_EQ(family.outputs().at(0).inputHandle, hid.handleOf(secondInput));
    EXPECT_EQ(family.boundSlot().inputHandle, hid.handleOf(r.input));
}

TEST_F(FamilyFixture, PausedListenersReadNothing)
{
    const Receiver r = addReceiver(Link::Receiver24, "11112222");
    ReceiverFamily family(Link::Receiver24, services);
    family.enumerate();
    hid.queueReport(r.input, report(3, 3));
    // Set after the enumeration, so the listener exists and it is the pass itself that must heed
    // the flag.
    pause = 1;
    passes(family, 3);

    EXPECT_TRUE(sink.calls.lines().empty());
    // The report is still queued, not read and thrown away.
    EXPECT_EQ(hid.pendingReports(r.input), 1u);
    EXPECT_FALSE(family.listenerClaimed(0));
}

TEST_F(FamilyFixture, ListsHoldTwentyEntriesAndTheFirstSixInputsGetListeners)
{
    std::vector<Receiver> receivers;
    for (int n = 0; n < 25; ++n)
        receivers.push_back(addReceiver(Link::Receiver24, "key" + std::to_string(100 + n)));
    ReceiverFamily family(Link::Receiver24, services);
    family.enumerate();

    // Of 25 receivers the first 20 are recorded in each list, so the last entry is number 19 with
    // key 100 + 19. The 40 open handles are 20 outputs and 20 inputs; the plain mouse collections
    // are not opened.
    const auto outputs = family.outputs();
    const auto inputs = family.inputs();
    ASSERT_EQ(outputs.size(), 20u);
    ASSERT_EQ(inputs.size(), 20u);
    EXPECT_EQ(outputs.back().path, receivers[19].output);
    EXPECT_EQ(inputs.back().index, 19);
    EXPECT_EQ(inputs.back().instanceKey, "key119");
    // Collections that are not recorded are not opened either.
    EXPECT_EQ(hid.openCount(), 40u);
    EXPECT_EQ(family.listenerCount(), 6u);

    for (const Receiver& r : receivers)
        hid.queueReport(r.input, report(3, 3));
    // Runs past the six listeners on purpose: a pass for an index without a listener must do
    // nothing.
    for (std::size_t i = 0; i < 20; ++i)
        family.readPass(i);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(hid.pendingReports(receivers[i].input), i < 6 ? 0u : 1u) << i;
}

TEST_F(FamilyFixture, CollectionThatCannotBeOpenedIsLeftOut)
{
    const Receiver first = addReceiver(Link::Receiver24, "f1f1f1f1");
    const Receiver second = addReceiver(Link::Receiver24, "f2f2f2f2");
    // Has to precede enumerate, which is where the collections are opened.
    hid.failOpen(first.output);
    ReceiverFamily family(Link::Receiver24, services);
    family.enumerate();

    const auto outputs = family.outputs();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].path, second.output);
    // Entries are numbered as they are recorded, so the failed collection leaves no gap and the
    // second receiver gets index 0.
    EXPECT_EQ(outputs[0].index, 0);
    EXPECT_EQ(outputs[0].instanceKey, "f2f2f2f2");
    EXPECT_EQ(outputs[0].outputHandle, hid.handleOf(second.output));
}

TEST_F(FamilyFixture, RemovingTheOutputCollectionClearsTheBindingAndClosesItsHandle)
{
    const Receiver r = addReceiver(Link::Receiver24, "d0d0d0d0");
    ReceiverFamily family(Link::Receiver24, services);
    family.enumerate();
    hid.queueReport(r.input, report(3, 3));
    family.readPass(0);
    // Taken before the removal, since handleOf gives 0 once the node's handle is closed.
    const HidHandle output = hid.handleOf(r.output);
    ASSERT_EQ(mode.receiver24Output.load(), output);

    // The result is true for the bound output; removing an input gives false, as the next test
    // shows.
    EXPECT_TRUE(family.removeCollection(r.output));

    EXPECT_TRUE(family.boundSlot().empty());
    EXPECT_EQ(mode.receiver24Output.load(), 0u);
    EXPECT_EQ(hid.handleOf(r.output), 0u);
    // The input collection is still there and still read.
    hid.queueReport(r.input, report(3, 3));
    family.readPass(0);
    EXPECT_EQ(hid.pendingReports(r.input), 0u);
}

TEST_F(FamilyFixture, RemovingTheInputCollectionLeavesTheBindingAndStopsItsListener)
{
    const Receiver r = addReceiver(Link::Receiver24, "e0e0e0e0");
    ReceiverFamily family(Link::Receiver24, services);
    family.enumerate();
    hid.queueReport(r.input, report(3, 3));
    family.readPass(0);

    EXPECT_FALSE(family.removeCollection(r.input));

    EXPECT_EQ(family.boundSlot().path, r.output);
    EXPECT_EQ(mode.receiver24Output.load(), hid.handleOf(r.output));
    // The entry is emptied in place and keeps its position in the list.
    EXPECT_TRUE(family.inputs().at(0).empty());
    EXPECT_EQ(hid.handleOf(r.input), 0u);
    // The node can still be given a report, so a listener that went on reading would show up as a
    // read of a closed handle or as a second decode call.
    hid.queueReport(r.input, report(3, 3));
    family.readPass(0);
    EXPECT_EQ(hid.readsOfClosedHandles(), 0);
    EXPECT_EQ(sink.calls.starting("decode24").size(), 1u);
}

TEST_F(FamilyFixture, RemovalNamesTheNodeExactly)
{
    hid.addDevice({"/dev/hidraw3", 0x1D57, 0xFA60, 0x000A, 0x0000, 1, "/sys/devices/usb1/1-2"});
    hid.addDevice({"/dev/hidraw4", 0x1D57, 0xFA60, 0x000B, 0x0000, 1, "/sys/devices/usb1/1-2"});
    ReceiverFamily family(Link::Receiver24, services);
    family.enumerate();
    hid.queueReport("/dev/hidraw3", report(3, 3));
    family.readPass(0);
    ASSERT_EQ(family.boundSlot().path, "/dev/hidraw4");

    // Nodes are matched in full and with regard to case, unlike keys: neither a longer name that
    // begins with the bound one nor its upper-case form removes anything.
    EXPECT_FALSE(family.removeCollection("/dev/hidraw44"));
    EXPECT_FALSE(family.removeCollection("/DEV/HIDRAW4"));
    EXPECT_FALSE(family.removeCollection(""));
    EXPECT_EQ(family.boundSlot().path, "/dev/hidraw4");
    EXPECT_TRUE(family.removeCollection("/dev/hidraw4"));
    EXPECT_EQ(mode.receiver24Output.load(), 0u);
    EXPECT_EQ(hid.handleOf("/dev/hidraw4"), 0u);
}

TEST_F(FamilyFixture, RescansCloseOldHandlesOnceTheTransportNoLongerHoldsThem)
{
    const Receiver r = addReceiver(Link::Receiver24, "abcdabcd");
    ReceiverFamily family(Link::Receiver24, services);
    family.enumerate();
    hid.queueReport(r.input, report(3, 3));
    family.readPass(0);
    const HidHandle firstOutput = hid.handleOf(r.output);

    // The transport still writes through the bound pair until the receiver binds again.
    family.enumerate();
    // Two handles from the first scan, kept for the transport, and two from the second.
    EXPECT_EQ(hid.openCount(), 4u);
    EXPECT_EQ(mode.receiver24Output.load(), firstOutput);

    hid.queueReport(r.input, report(3, 3));
    family.readPass(0);
    EXPECT_NE(mode.receiver24Output.load(), firstOutput);
    // The transport moved to the second pair at the last report, so this scan can close the first
    // pair: six opened, two closed, four left.
    family.enumerate();
    EXPECT_EQ(hid.openCount(), 4u);
    EXPECT_EQ(hid.closedCount(), 2u);
    EXPECT_FALSE(hid.isOpen(firstOutput));
    EXPECT_TRUE(hid.isOpen(mode.receiver24Output.load()));

    {
        // A second family on the same services opens a pair of its own. Its destructor must close
        // those two and leave the four of the first family open.
        ReceiverFamily gone(Link::Receiver24, services);
        gone.enumerate();
        EXPECT_EQ(gone.openHandleCount(), 2u);
    }
    EXPECT_EQ(hid.openCount(), 4u);
}

} // namespace
} // namespace kestrova
