// kestrova-ctl against the virtual mouse as kernel HID devices, in the Linux guest: through the
// real hidapi-hidraw, the cable module and udev, on every connection and in both layouts a
// receiver can have. What the kernel delivers is compared with what the in-process runs give.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "kernel_rig.h"
#include "profiles/profile_file.h"
#include "protocol/apply_profile.h"
#include "sim/hid_report_descriptor.h"
#include "sim/uhid_event.h"
#include "support/changed_profile.h"
#include "support/disk_store_files.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

using test::ProgramResult;
using test::runCtl;

struct Connection {
    const char* name;
    Link kind;
    ReceiverLayout layout;
};

const Connection kConnections[] = {
    {"cable", Link::Cable, ReceiverLayout::OneDevice},
    {"receiver24", Link::Receiver24, ReceiverLayout::OneDevice},
    {"receiver24_device_per_collection", Link::Receiver24, ReceiverLayout::DevicePerCollection},
    {"receiver4kA", Link::Receiver4kA, ReceiverLayout::OneDevice},
    {"receiver4kA_device_per_collection", Link::Receiver4kA, ReceiverLayout::DevicePerCollection},
    {"receiver4kB", Link::Receiver4kB, ReceiverLayout::OneDevice},
    {"receiver4kB_device_per_collection", Link::Receiver4kB, ReceiverLayout::DevicePerCollection},
};

std::string simulate(Link kind) { return "--simulate=" + std::string(linkName(kind)); }

std::string describe(const ProgramResult& r)
{
    return "exit " + std::to_string(r.exitCode) + "\nout: " + r.out + "\nerr: " + r.err;
}

// The line of `text` that starts with `field` (which begins with a line break), or empty.
std::string lineOf(const std::string& text, const std::string& field)
{
    const auto at = ("\n" + text).find(field);
    if (at == std::string::npos)
        return {};
    return text.substr(at, text.find('\n', at) - at);
}

// The reports an apply of `config` hands the transport, in order, as the in-process runs send them.
std::vector<std::vector<std::uint8_t>> inProcessReports(const ProfileConfig& config)
{
    std::vector<std::vector<std::uint8_t>> reports;
    applyProfile(config, config, true, [&](std::span<const std::uint8_t> report) {
        reports.emplace_back(report.begin(), report.end());
        return WriteResult{};
    });
    return reports;
}

std::vector<std::vector<std::uint8_t>> acceptedReports(const VirtualMouse& mouse)
{
    std::vector<std::vector<std::uint8_t>> reports;
    for (const ReportLogEntry& e : mouse.log())
        if (e.outcome == Outcome::Accepted)
            reports.push_back(e.bytes);
    return reports;
}

class CtlOnKernel : public ::testing::TestWithParam<Connection> {
protected:
    void SetUp() override
    {
        ::setenv("KESTROVA_DATA_DIR", (dir / "Data").c_str(), 1);
        ASSERT_TRUE(rig.ready()) << rig.error();
    }

    test::TempDir dir;
    test::UhidRig rig{{GetParam().kind}, GetParam().layout};
};

TEST_P(CtlOnKernel, ListReadAndStatusAreThoseOfTheInProcessMouse)
{
    const Link kind = GetParam().kind;
    for (const std::vector<std::string>& command : {std::vector<std::string>{"list"}, {"read", "--json"}}) {
        SCOPED_TRACE(command.front());
        const ProgramResult kernel = runCtl(command);
        std::vector<std::string> simulated = command;
        simulated.push_back(simulate(kind));
        const ProgramResult inProcess = runCtl(simulated);
        ASSERT_EQ(kernel.exitCode, 0) << describe(kernel);
        EXPECT_EQ(kernel.out, inProcess.out) << describe(kernel) << "\nin process: " << describe(inProcess);
    }

    // Battery and charging come from the mouse's input reports, and read as they do in process.
    ASSERT_EQ(rig.command("battery 57"), "ok");
    const ProgramResult kernel = runCtl({"status"});
    const ProgramResult inProcess = runCtl({"status", simulate(kind), "--sim=battery 57"});
    ASSERT_EQ(kernel.exitCode, 0) << describe(kernel);
    for (const char* field : {"\nbattery: ", "\ncharging: "}) {
        SCOPED_TRACE(field);
        EXPECT_NE(lineOf(kernel.out, field), "") << kernel.out;
        EXPECT_EQ(lineOf(kernel.out, field), lineOf(inProcess.out, field)) << "in process: " << inProcess.out;
    }
}

TEST_P(CtlOnKernel, ApplyDeliversTheInProcessReportsAndIsVerified)
{
    const Link kind = GetParam().kind;
    const ProfileConfig changed = test::everySettingChanged();
    const std::string file = (dir / "changed.pro").string();
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, changed));

    if (is4k(kind)) {
        // The 4 kHz receivers take no settings; the tool says so as it does in process.
        const ProgramResult kernel = runCtl({"apply", file});
        const ProgramResult inProcess = runCtl({"apply", file, simulate(kind)});
        EXPECT_EQ(kernel.exitCode, 6) << describe(kernel);
        EXPECT_EQ(kernel.exitCode, inProcess.exitCode);
        EXPECT_EQ(rig.mouse().acceptedCount(), 0);
        return;
    }

    rig.mouse().clearLog();
    const ProgramResult applied = runCtl({"apply", file});
    ASSERT_EQ(applied.exitCode, 0) << describe(applied);
    EXPECT_EQ(acceptedReports(rig.mouse()), inProcessReports(changed));
    EXPECT_EQ(rig.mouse().refusedCount(), 0);

    const ProgramResult verified = runCtl({"apply", file, "--verify"});
    EXPECT_EQ(verified.exitCode, 0) << describe(verified);
    EXPECT_EQ(verified.out, "verified\n");
}

INSTANTIATE_TEST_SUITE_P(Connections, CtlOnKernel, ::testing::ValuesIn(kConnections),
                         [](const auto& c) { return std::string(c.param.name); });

// A mouse that answers with half reports or not at all gives a clear error within the read's
// bound: half status reports show no mouse at all; a mouse that never answers its queries is
// one that did not answer (exit 10, as in process).
TEST(CtlOnKernelFaults, ABadAnswerEndsTheReadWithItsOwnExitCode)
{
    test::TempDir dir;
    ::setenv("KESTROVA_DATA_DIR", (dir / "Data").c_str(), 1);
    const std::pair<const char*, int> cases[] = {{"short-reads", 5}, {"no-answers", 10}};
    for (const auto& [fault, exitCode] : cases) {
        SCOPED_TRACE(fault);
        test::UhidRig rig({Link::Receiver24}, ReceiverLayout::OneDevice);
        ASSERT_TRUE(rig.ready()) << rig.error();
        const std::string line = std::string("fault ") + fault + " on";
        ASSERT_EQ(rig.command(line), "ok");
        const ProgramResult kernel = runCtl({"read"});
        EXPECT_EQ(kernel.exitCode, exitCode) << describe(kernel);
    }
}

// A device with the receiver's ids whose collections have other usage pages is not the mouse.
TEST(CtlOnKernelFaults, AReceiverWithOtherUsagePagesIsIgnored)
{
    test::TempDir dir;
    ::setenv("KESTROVA_DATA_DIR", (dir / "Data").c_str(), 1);
    test::NodeWatch watch;
    const HidTopCollection keyboard{0x0001, 0x0006, {{0x01, 8, HidReportKind::Input}}};
    const HidTopCollection vendor{0xFF42, 0x0001, {{0x02, 64, HidReportKind::Feature}}};
    const std::vector<HidTopCollection> collections{keyboard, vendor};
    UhidDeviceSpec device{"Not the receiver", "usb-other/input1", "", 0x03, 0x1D57, 0xFA60, reportDescriptor(collections)};
    const int fd = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto create = uhidCreate(device);
    ASSERT_EQ(::write(fd, create.data(), create.size()), static_cast<ssize_t>(create.size()));
    EXPECT_TRUE(watch.settle(1));

    // Nobody answers the device's requests either: nothing may wait for them.
    const ProgramResult list = runCtl({"list"});
    EXPECT_EQ(list.exitCode, 5) << describe(list);
    ::close(fd);
    EXPECT_TRUE(watch.settle(0));
}

} // namespace
} // namespace kestrova
