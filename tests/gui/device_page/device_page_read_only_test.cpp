// The page over a 4 kHz receiver alone: the settings controls are disabled and a hint says how
// to change them, while the mouse's own changes still show; the cable makes them editable again.

#include <QAbstractButton>
#include <QLabel>

#include <chrono>

#include "device_page_rig.h"
#include "page/settings_access.h"
#include "profiles/profile_store.h"

namespace kestrova::test {
namespace {

class ReadOnlyReceiverTest : public DevicePageFixture {
protected:
    ReadOnlyReceiverTest() : DevicePageFixture({Link::Receiver4kA, Link::Cable}) {}

    using DevicePageFixture::shown;
    bool shown(std::string_view name) { return shown(std::string(name).c_str()); }

    // Every settings control of the skin, and whether each is enabled. The sections open first,
    // as the user would open them now: one that never opened before is built now and must show
    // the access as it is, not as it was when the window was built.
    void expectSettingsEnabled(bool enabled)
    {
        openEverySection();
        for (const ControlChange& change : settingsAccessChanges(SettingsAccess::ReadOnly)) {
            if (change.step != ControlStep::Disable)
                continue;
            auto* control = widget<QWidget>(std::string(change.name).c_str());
            // The polling header opens only the rates of the link in use; the other link's are
            // built once their section first opens.
            if (!control && change.name.starts_with("ms_5_btn_prate_hs_") && !shown("ms_5_ver_prate_hs"))
                continue;
            ASSERT_NE(control, nullptr) << change.name << " is not in the skin";
            EXPECT_EQ(control->isEnabled(), enabled) << change.name;
        }
    }
};

TEST_F(ReadOnlyReceiverTest, The4kReceiverAloneShowsTheSettingsReadOnlyUntilTheCableComes)
{
    ASSERT_NE(widget<QLabel>(std::string(kReadOnlyHint).c_str()), nullptr);
    EXPECT_FALSE(shown(kReadOnlyHint)) << "the cable is open at start";
    expectSettingsEnabled(true);

    // The cable goes; the receiver counts once the mouse's first battery report came through it.
    EXPECT_EQ(sim("unplug cable"), "ok");
    backend->simulation()->clock().advance(std::chrono::milliseconds(2100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("ms_5_wireless_4k"); }, 5000));
    idle();

    EXPECT_TRUE(shown(kReadOnlyHint));
    EXPECT_EQ(text(std::string(kReadOnlyHint).c_str()), resources.getText("settings_read_only_4k_text"));
    EXPECT_NE(text(std::string(kReadOnlyHint).c_str()), QStringLiteral("settings_read_only_4k_text"));
    expectSettingsEnabled(false);
    EXPECT_TRUE(widget<QWidget>("ms_5_list_profile")->isEnabled()) << "profiles stay on the computer";
    EXPECT_TRUE(widget<QWidget>("ms_5_btn_macro")->isEnabled());

    // What the mouse does itself still shows on the disabled controls.
    const int stage = selected().currentStage;
    EXPECT_EQ(sim("press dpi"), "ok");
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected().currentStage != stage; }, 5000));
    settle();
    const std::string option = "ms_5_option_dpi_step_" + std::to_string(selected().currentStage + 1);
    EXPECT_TRUE(widget<QAbstractButton>(option.c_str())->isChecked()) << option;

    EXPECT_EQ(sim("plug cable"), "ok");
    settle();
    program->onTimer(TimerId::CableArrival);
    settle();
    EXPECT_TRUE(shown("ms_5_wired"));
    EXPECT_FALSE(shown(kReadOnlyHint));
    expectSettingsEnabled(true);
}

class DpiPopupOver4kTest : public DevicePageFixture {
protected:
    DpiPopupOver4kTest() : DevicePageFixture({Link::Receiver4kA}) {}
};

// Over the 4 kHz receiver the profile's stages never reach the mouse; the popup says what the
// mouse now works at, with its stage's number.
TEST_F(DpiPopupOver4kTest, ThePopupShowsTheMousesStageValueNotTheProfiles)
{
    backend->simulation()->clock().advance(std::chrono::milliseconds(2100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !widget<QWidget>("ms_5_wireless_4k")->isHidden(); }, 5000));
    idle();
    const int before = selected().currentStage;
    program->runtime()->profiles().withLock([&](ProfileStore& store, ProfileConfig&) {
        for (std::int32_t& value : store.selectedRecord().dpiValue)
            value = 99; // 4950 DPI, a value the mouse was never given
    });

    EXPECT_EQ(sim("press dpi"), "ok");
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->dpiPopup() != nullptr; }, 5000));
    settle();
    const int shown = selected().currentStage;
    EXPECT_NE(shown, before);
    EXPECT_EQ(mouse().activeStage, shown + 1);
    EXPECT_EQ(program->dpiPopup()->text(), QString::number(stage(shown + 1).dpi) + QStringLiteral(" DPI"));
    auto* number = program->dpiPopup()->widget()->findChild<QLabel*>(QStringLiteral("dpi_stage"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), QString::number(shown + 1));
}

} // namespace
} // namespace kestrova::test
