// What the page does with profile files and saves that are not as they should be: a .pro of the
// right size with impossible values, a store with one, and a Data folder that takes no writes.

#include <QLineEdit>

#include <fstream>

#include "../device_page/device_page_rig.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "profiles/profile_store.h"
#include "protocol/button_functions.h"
#include "sim/virtual_mouse.h"
#include "skin_copy_start.h"
#include "support/disk_store_files.h"
#include "support/file_size_limit.h"

namespace kestrova::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A record as a faulty tool or a damaged disk leaves it: every value impossible.
ProfileConfig impossibleProfile()
{
    ProfileConfig r = defaultProfile(u"");
    const std::u16string name = u"Imported\x07\xFFFD\xFFFD";
    std::copy(name.begin(), name.end(), r.profileName.begin());
    r.lightOffTimer = -810753677;
    r.sleepTimer = 4000;
    r.dpiValue[4] = 7300;
    r.lightMode = 40;
    r.pollingRate = 9;
    buttonSlot(r, 3).functionCode = 0xEE;
    return r;
}

class ProfileFilesTest : public DevicePageFixture {};

TEST_F(ProfileFilesTest, AnImportWithImpossibleValuesIsCorrectedAndTheUserIsTold)
{
    const std::filesystem::path file = dir / "odd.pro";
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, impossibleProfile()));
    chosenFile = file;
    send("ms_5_profile_import_btn", ControlEvent::Click);
    idle();

    EXPECT_THAT(asked, ElementsAre("warning_title_text profile_correct_question_text"));
    const ProfileConfig imported = selected();
    EXPECT_EQ(wideText(imported.profileName), u"Imported");
    EXPECT_EQ(imported.lightOffTimer, 1);
    EXPECT_EQ(imported.sleepTimer, 60);
    EXPECT_EQ(imported.dpiValue[4], 520);
    EXPECT_EQ(imported.lightMode, 11);
    EXPECT_EQ(imported.pollingRate, 3);
    EXPECT_EQ(buttonSlot(imported, 3), defaultButtonBinding(3));
    openEverySection(); // the power section, first opened after the import
    EXPECT_EQ(text("ms_5_label_light_off"), QStringLiteral("Lighting off after 30 seconds"));
    const VirtualMouse& mouse = backend->simulation()->mouse();
    EXPECT_EQ(mouse.state().stages[4].dpi, 26000) << "the corrected profile reached the mouse";
    EXPECT_GT(mouse.acceptedCount(), 0);
    EXPECT_EQ(mouse.refusedCount(), 0);
}

// Answered with Cancel, the question about values brought into range imports nothing and sends
// nothing: for a file with impossible values and for a file of zeros.
TEST_F(ProfileFilesTest, CancelAtTheCorrectionQuestionImportsAndSendsNothing)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
    };
    const Case cases[] = {
        {"impossible values", profileImage(impossibleProfile())},
        {"a record of zeros", std::vector<std::uint8_t>(profile_layout::kSize, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = dir / "refused.pro";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.image.data()), static_cast<std::streamsize>(c.image.size()));
        }
        const std::size_t profilesBefore = program->runtime()->profiles().withLock(
            [](ProfileStore& s, ProfileConfig&) { return s.profileCount(); });
        const int acceptedBefore = backend->simulation()->mouse().acceptedCount();
        asked.clear();
        recorder->clear();
        answer = false;
        chosenFile = file;
        send("ms_5_profile_import_btn", ControlEvent::Click);
        idle();

        EXPECT_THAT(asked, ElementsAre("warning_title_text profile_correct_question_text"));
        EXPECT_EQ(program->runtime()->profiles().withLock([](ProfileStore& s, ProfileConfig&) { return s.profileCount(); }),
                  profilesBefore);
        EXPECT_THAT(recorder->log(), IsEmpty()) << "no apply is asked for";
        EXPECT_EQ(backend->simulation()->mouse().acceptedCount(), acceptedBefore);
    }
}

// Answered with OK, a file of zeros becomes a profile the mouse can take: a name, a left click on
// button 1 and the default DPI stages, and that is what the mouse is given.
TEST_F(ProfileFilesTest, AFileOfZerosImportsUnderTheRules)
{
    const std::filesystem::path file = dir / "zeros.pro";
    {
        const std::vector<std::uint8_t> zeros(profile_layout::kSize, 0);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(zeros.data()), static_cast<std::streamsize>(zeros.size()));
    }
    chosenFile = file;
    send("ms_5_profile_import_btn", ControlEvent::Click);
    idle();
    const ProfileConfig imported = selected();
    EXPECT_FALSE(wideText(imported.profileName).empty());
    EXPECT_EQ(buttonSlot(imported, 1).functionCode, kFunctionLeftClick);
    const DeviceState mouse = backend->simulation()->mouse().state();
    for (std::size_t i = 0; i < kStageCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mouse.stages[i].enabled, imported.stageEnabled[i] == 1);
        if (mouse.stages[i].enabled) {
            EXPECT_GT(mouse.stages[i].dpi, 0);
        }
    }
    EXPECT_EQ(backend->simulation()->mouse().refusedCount(), 0);
}

TEST_F(ProfileFilesTest, AValidFileImportsByteForByte)
{
    ProfileConfig record = defaultProfile(u"Exact");
    record.dpiValue[0] = 20;
    record.lightOffTimer = 20;
    record.reserved2212 = 0xA5A5A5A5; // what the program does not use is kept as the file has it
    const std::filesystem::path file = dir / "exact.pro";
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, record));
    chosenFile = file;
    send("ms_5_profile_import_btn", ControlEvent::Click);
    idle();
    EXPECT_THAT(asked, IsEmpty());
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(profileImage(selected()), bytes);
}

TEST_F(ProfileFilesTest, AFailedSaveIsToldOnceAndTheSettingsStayAndReachTheMouse)
{
    const auto applyStage = [&](int dpi) {
        widget<QLineEdit>("ms_5_edit_dpi_1")->setText(QString::number(dpi));
        send("ms_5_edit_dpi_1", ControlEvent::KillFocus);
        send("ms_5_apply_btn", ControlEvent::Click);
        idle();
    };
    {
        const FileSizeLimit full(4096); // no store file fits
        applyStage(1000);
        applyStage(1100);
    }
    EXPECT_THAT(told, ElementsAre("warning_title_text save_fail_text")) << "once, not at every save";
    EXPECT_EQ(selected().dpiValue[0], 22) << "the settings stay in memory";
    EXPECT_EQ(backend->simulation()->mouse().state().stages[0].dpi, 1100) << "and they reached the mouse";

    applyStage(1200); // saved
    {
        const FileSizeLimit full(4096);
        applyStage(1300);
    }
    EXPECT_THAT(told, ElementsAre("warning_title_text save_fail_text", "warning_title_text save_fail_text"))
        << "told again after a later success";
    EXPECT_EQ(backend->simulation()->mouse().state().stages[0].dpi, 1300);
}

using StoreOnLoadTest = SkinCopyStart;

TEST_F(StoreOnLoadTest, AStoredProfileWithImpossibleValuesIsCorrectedAndTheUserIsTold)
{
    struct Names : TextLookup {
        std::u16string text(std::string_view) override { return u"Profile"; }
    } names;
    ProfileStore store(test::diskFiles(), ProfileStore::filePathIn(test::diskFiles(), dir.path()));
    store.load(names); // one default profile
    store.profile(0) = impossibleProfile();
    ASSERT_TRUE(store.save());
    start();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(program->startupProblems().size(), 1);
    EXPECT_EQ(program->startupProblems().front(), resources.getText("profile_corrected_text"));
    const ProfileConfig loaded = program->runtime()->profiles().withLock(
        [](ProfileStore& s, ProfileConfig&) { return s.selectedRecord(); });
    EXPECT_EQ(loaded.lightOffTimer, 1);
    EXPECT_EQ(wideText(loaded.profileName), u"Imported");
}

} // namespace
} // namespace kestrova::test
