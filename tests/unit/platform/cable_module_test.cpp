#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <optional>

#include "modules/hiddriver_5/hiddriver_5.h"
#include "platform/cable_module.h"
#include "platform/shared_library.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

const fs::path kModuleDir = KESTROVA_CABLE_MODULE_DIR;
const fs::path kPartialModuleDir = KESTROVA_PARTIAL_CABLE_MODULE_DIR;

constexpr std::array<const char*, 7> kExports{"Set_VIDPID",          "Open_DevMonitor", "Close_DevMonitor",
                                              "Open_FeatureDevice",  "Close_FeatureDevice",
                                              "SetFeature",          "GetFeature"};

TEST(SharedLibrary, LoadsTheCableModuleFromTheBuildFolderWithItsSevenExports)
{
    const SharedLibrary module = SharedLibrary::open(kModuleDir / kCableModuleFileName);
    ASSERT_TRUE(module.loaded()) << module.error();
    for (const char* name : kExports)
        EXPECT_NE(module.symbol(name), nullptr) << name;
    // Nothing but the seven leaves the module.
    EXPECT_EQ(module.symbol("_ZN7kestrova11CableDevice10openFeatureEv"), nullptr);
    EXPECT_EQ(module.symbol("hid_open_path_not_there"), nullptr);
}

TEST(SharedLibrary, AMissingFileIsNotLoadedAndSaysWhy)
{
    test::TempDir dir;
    SharedLibrary missing = SharedLibrary::open(dir / "libnothing.so");
    EXPECT_FALSE(missing.loaded());
    EXPECT_FALSE(missing.error().empty());
    EXPECT_EQ(missing.symbol("Set_VIDPID"), nullptr);
}

TEST(CableModule, MonitorMessagesBecomeCableEvents)
{
    struct Case {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        std::optional<CableEvent> event;
    };
    const Case cases[] = {
        {kCablePlugMessage, 1, 0, message::CablePlug{true}},
        {kCablePlugMessage, 0, 0, message::CablePlug{false}},
        {kCablePlugMessage, 7, 0, std::nullopt}, // a state of no kind
        // code 0x10, type 3; level 0x64, value 0x30
        {kCableStatusMessage, 0x1003, 0x6430, message::CableStatus{0x1003, 0x6430}},
        // Only the low half of each word is taken.
        {kCableStatusMessage, 0x1003, 0x7FFF6430, message::CableStatus{0x1003, 0x6430}},
        {kCableStatusMessage + 5, 1, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cableEventOf(c.message, c.wParam, c.lParam), c.event) << c.message << " " << c.wParam;
}

struct PostLog {
    std::atomic<int> posts{0};
    CableMonitorCallback callback()
    {
        return [this](const CableEvent&) { ++posts; };
    }
};

// Every call is skipped: nothing opens, nothing is written or read, no message is ever posted.
void expectEveryCallSkipped(CableModule& cable, PostLog& log)
{
    cable.setVidPid(kMouseVendorId, kCableProductId);
    cable.openDevMonitor(log.callback());
    EXPECT_FALSE(cable.openFeatureDevice());
    const std::array<std::uint8_t, 4> report{0x0C, 1, 2, 3};
    EXPECT_EQ(cable.setFeature(report), kTransferFailed);
    std::array<std::uint8_t, 4> buffer{0x0C, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(cable.getFeature(buffer), kTransferFailed);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0x0C, 0xAA, 0xBB, 0xCC}));
    cable.closeFeatureDevice();
    cable.closeDevMonitor();
    EXPECT_EQ(log.posts, 0);
}

TEST(CableModule, AMissingModuleLeavesEveryCallSkipped)
{
    test::TempDir empty;
    PostLog log;
    CableModule cable({empty.path()});
    EXPECT_FALSE(cable.loaded());
    EXPECT_EQ(cable.file(), fs::path());
    EXPECT_NE(cable.loadError().find(kCableModuleFileName), std::string::npos) << cable.loadError();
    expectEveryCallSkipped(cable, log);
}

TEST(CableModule, AModuleWithoutAllSevenExportsIsNotUsedAtAll)
{
    // Kept loaded here so that its call counter survives the adapter's unload.
    const SharedLibrary partial = SharedLibrary::open(kPartialModuleDir / kCableModuleFileName);
    ASSERT_TRUE(partial.loaded()) << partial.error();
    const auto calls = partial.function<int (*)()>("partial_module_calls");
    ASSERT_NE(calls, nullptr);

    PostLog log;
    {
        CableModule cable({kPartialModuleDir});
        EXPECT_FALSE(cable.loaded());
        EXPECT_NE(cable.loadError().find("Open_DevMonitor"), std::string::npos) << cable.loadError();
        expectEveryCallSkipped(cable, log);
    }
    EXPECT_EQ(calls(), 0);
}

TEST(CableModule, LoadsFromTheFirstFolderThatHoldsTheModule)
{
    test::TempDir empty;
    CableModule cable({empty.path(), kModuleDir, kPartialModuleDir});
    ASSERT_TRUE(cable.loaded()) << cable.loadError();
    EXPECT_EQ(cable.file(), kModuleDir / kCableModuleFileName);
    EXPECT_EQ(cable.loadError(), "");
}

TEST(CableModule, TheRealModuleWithoutACableOpensNothingAndStopsItsMonitor)
{
    PostLog log;
    CableModule cable({kModuleDir});
    ASSERT_TRUE(cable.loaded()) << cable.loadError();

    cable.setVidPid(kMouseVendorId, kCableProductId);
    cable.openDevMonitor(log.callback());
    // Ids no device has: the result does not depend on what is plugged into this machine.
    cable.setVidPid(0xFFFF, 0xFFFE);
    EXPECT_FALSE(cable.openFeatureDevice());
    const std::array<std::uint8_t, 3> report{0x0C, 1, 2};
    EXPECT_EQ(cable.setFeature(report), kTransferFailed);
    std::array<std::uint8_t, 3> buffer{0x0C, 0, 0};
    EXPECT_EQ(cable.getFeature(buffer), kTransferFailed);
    cable.closeFeatureDevice();
    // Opened twice: the first monitor is stopped before the second starts.
    cable.openDevMonitor(log.callback());
    cable.closeDevMonitor();
    cable.closeDevMonitor();
}

TEST(CableModule, UnloadingWithTheMonitorOpenStopsItFirst)
{
    PostLog log;
    {
        CableModule cable({kModuleDir});
        ASSERT_TRUE(cable.loaded()) << cable.loadError();
        cable.setVidPid(kMouseVendorId, kCableProductId);
        cable.openDevMonitor(log.callback());
    }
    // Loading it again finds a working module, not one whose thread outlived its code.
    CableModule again({kModuleDir});
    ASSERT_TRUE(again.loaded()) << again.loadError();
    again.setVidPid(0xFFFF, 0xFFFE);
    EXPECT_FALSE(again.openFeatureDevice());
}

} // namespace
} // namespace kestrova
