// Unplugging and plugging the virtual mouse's kernel devices while kestrova-ctl is idle, in the
// middle of a read and in the middle of an apply: every command ends with its own exit code
// within its bound, and the next one works. Also what the HID adapter lists of the devices.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "kernel_rig.h"
#include "platform/hidapi/hidraw_hid_api.h"
#include "profiles/profile_file.h"
#include "support/changed_profile.h"
#include "support/child_process.h"
#include "support/disk_store_files.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using test::ProgramResult;
using test::runCtl;

constexpr auto kEndsWithin = 10s;
constexpr int kDisconnected = 9;

std::string describe(const ProgramResult& r)
{
    return "exit " + std::to_string(r.exitCode) + "\nout: " + r.out + "\nerr: " + r.err;
}

// Bounded: true once `done` holds.
template <typename Condition>
bool waitFor(Condition done, std::chrono::milliseconds limit = 30s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

struct Connection {
    const char* name;
    Link kind;
};

const Connection kConnections[] = {{"cable", Link::Cable}, {"receiver24", Link::Receiver24}};

class HotPlug : public ::testing::TestWithParam<Connection> {
protected:
    void SetUp() override
    {
        ::setenv("KESTROVA_DATA_DIR", (dir / "Data").c_str(), 1);
        ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, test::everySettingChanged()));
        ASSERT_TRUE(rig.ready()) << rig.error();
    }

    std::string plugLine(bool plugged) const
    {
        return std::string(plugged ? "plug " : "unplug ") + std::string(linkName(GetParam().kind));
    }
    void replug(bool plugged)
    {
        ASSERT_EQ(rig.command(plugLine(plugged)), "ok");
        ASSERT_TRUE(rig.settle(plugged ? nodes : 0)) << test::mouseNodes().size() << " nodes";
    }

    // kestrova-ctl with `args`, the mouse unplugged once it has taken its first report.
    void unplugDuring(const std::vector<std::string>& args)
    {
        rig.mouse().clearLog();
        test::ChildProcess ctl(KESTROVA_CTL_PATH, args);
        ASSERT_TRUE(ctl.started());
        ASSERT_TRUE(waitFor([&] { return !rig.mouse().log().empty(); })) << "nothing reached the mouse";
        const auto unplugged = std::chrono::steady_clock::now();
        replug(false);
        const std::optional<int> code = ctl.waitForExit(kEndsWithin);
        ASSERT_TRUE(code.has_value()) << "still running " << kEndsWithin.count() << " s after the unplug";
        EXPECT_EQ(*code, kDisconnected);
        EXPECT_LE(std::chrono::steady_clock::now() - unplugged, kEndsWithin);
        replug(true);
    }

    test::TempDir dir;
    std::string file = (dir / "changed.pro").string();
    test::UhidRig rig{{GetParam().kind}, ReceiverLayout::OneDevice};
    std::size_t nodes = test::nodeCount({GetParam().kind}, ReceiverLayout::OneDevice);
};

TEST_P(HotPlug, UnpluggedWhileIdleTheMouseIsGoneAndBackOnTheReplug)
{
    replug(false);
    const ProgramResult gone = runCtl({"list"});
    EXPECT_EQ(gone.exitCode, 5) << describe(gone);
    replug(true);
    const ProgramResult back = runCtl({"apply", file});
    EXPECT_EQ(back.exitCode, 0) << describe(back);
}

TEST_P(HotPlug, UnpluggedDuringAReadTheReadEndsAndTheNextWorks)
{
    unplugDuring({"read"});
    const ProgramResult next = runCtl({"read"});
    EXPECT_EQ(next.exitCode, 0) << describe(next);
}

TEST_P(HotPlug, UnpluggedDuringAnApplyTheApplyEndsAndTheNextWorks)
{
    unplugDuring({"apply", file});
    const ProgramResult next = runCtl({"apply", file, "--verify"});
    EXPECT_EQ(next.exitCode, 0) << describe(next);
}

// The receiver goes between the enumeration and the open, through the adapter the program and
// the tool use: each open of a listed node that is gone fails with the system's reason, nothing
// is left open, and once the receiver is back its node opens and reads the mouse's reports.
TEST(VanishedNode, AnOpenOfANodeGoneSinceTheEnumerationFailsCleanlyAndTheNextOneWorks)
{
    test::UhidRig rig{{Link::Receiver24}, ReceiverLayout::OneDevice};
    ASSERT_TRUE(rig.ready()) << rig.error();
    const std::size_t nodes = test::nodeCount({Link::Receiver24}, ReceiverLayout::OneDevice);
    HidrawHidApi hid;
    ASSERT_EQ(hid.init(), 0);
    const std::vector<HidDeviceInfo> listed = hid.enumerate(kMouseVendorId, kReceiver24ProductId);
    ASSERT_FALSE(listed.empty());

    ASSERT_EQ(rig.command("unplug 2.4g"), "ok");
    ASSERT_TRUE(rig.settle(0));
    for (const HidDeviceInfo& info : listed) {
        SCOPED_TRACE(info.path);
        EXPECT_EQ(hid.openPath(info.path), 0);
        EXPECT_EQ(hid.lastOpenError(), ENOENT);
    }

    ASSERT_EQ(rig.command("plug 2.4g"), "ok");
    ASSERT_TRUE(rig.settle(nodes));
    HidHandle input = 0;
    for (const HidDeviceInfo& info : hid.enumerate(kMouseVendorId, kReceiver24ProductId))
        if (info.usagePage == 0x000A && input == 0)
            input = hid.openPath(info.path);
    ASSERT_NE(input, 0) << "errno " << hid.lastOpenError();
    EXPECT_EQ(hid.lastOpenError(), 0);
    // The mouse reports its battery every few seconds.
    std::array<std::uint8_t, 64> report{};
    EXPECT_GT(hid.readTimeout(input, report, 10000), 0);
    hid.close(input);
}

// The HID adapter lists every collection with the key of the USB device it is on: the nodes of
// one receiver (a HID device per collection here, so the key is not the node's) share it, and
// two receivers' differ.
TEST(ListedKeys, TheCollectionsOfOneReceiverShareAKeyAndTwoReceiversDiffer)
{
    const std::vector<Link> receivers{Link::Receiver24, Link::Receiver4kA};
    test::UhidRig rig{receivers, ReceiverLayout::DevicePerCollection};
    ASSERT_TRUE(rig.ready()) << rig.error();
    HidrawHidApi hid;
    ASSERT_EQ(hid.init(), 0);
    std::map<std::uint16_t, std::set<std::string>> keysByProduct;
    std::set<std::string> nodes;
    for (const HidDeviceInfo& info : hid.enumerate(kMouseVendorId, 0)) {
        keysByProduct[info.productId].insert(info.instanceKey);
        nodes.insert(info.path);
    }
    EXPECT_EQ(nodes.size(), test::nodeCount(receivers, ReceiverLayout::DevicePerCollection));
    const std::set<std::string>& keys24 = keysByProduct[kReceiver24ProductId];
    const std::set<std::string>& keys4k = keysByProduct[kReceiver4kProductId];
    ASSERT_EQ(keys24.size(), 1u);
    ASSERT_EQ(keys4k.size(), 1u);
    EXPECT_FALSE(keys24.begin()->empty());
    EXPECT_FALSE(keys4k.begin()->empty());
    EXPECT_NE(*keys24.begin(), *keys4k.begin());
}

INSTANTIATE_TEST_SUITE_P(Connections, HotPlug, ::testing::ValuesIn(kConnections),
                         [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace kestrova
