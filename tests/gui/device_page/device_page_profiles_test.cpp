// The profile buttons of the page with their dialogs answered by the test: what the list shows,
// what the record and the stored files hold, what reached the mouse and which messages the user saw.

#include <QLineEdit>
#include <QSlider>

#include <filesystem>

#include "device_page_rig.h"
#include "profiles/profile_file.h"
#include "profiles/profile_store.h"
#include "protocol/byte_io.h"
#include "ui/list_control.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

using ::testing::ElementsAre;

// Presses the profile buttons of the page and compares the list, the selected record, the stored
// files, the mouse and the messages shown. The dialogs are answered from the fixture's fields, so
// typedName, answer and chosenFile are set before click(), while nameShown and asked tell
// afterwards what the user saw. The log and asked keep growing from click to click, so a test
// clears them before the step it wants to judge.
class DevicePageProfilesTest : public DevicePageFixture {
protected:
    ui::List list() { return ui::List(pm().findControl("ms_5_list_profile")); }
    void click(const std::string& button)
    {
        // The work a click starts is finished by idle(), so callers can compare the log and the
        // mouse right away.
        send(button, ControlEvent::Click);
        idle();
    }
    // Once the background writes are done.
    std::u16string storedName(std::size_t index)
    {
        // Without this the file could be read before the background save has written it. The
        // second store then shows what is on disk, not what the program holds in memory.
        program->runtime()->profiles().flushSaves();
        ProfileStore store(test::diskFiles(), ProfileStore::filePathIn(test::diskFiles(), dir.path()));
        store.load(resources);
        // An index past the end gives a marker instead of a bad access, which lets a test check
        // that a deleted profile has left the file.
        return store.profileCount() > index ? wideText(store.profile(index).profileName) : u"(none)";
    }
};

TEST_F(DevicePageProfilesTest, AddingAppendsTheTypedNameMakesItCurrentAndSendsItsDefaults)
{
    // The mouse is first moved away from the default of 800, so that finding 800 there later
    // proves the new profile was sent.
    widget<QLineEdit>("ms_5_edit_dpi_1")->setText(QStringLiteral("1000"));
    send("ms_5_edit_dpi_1", ControlEvent::KillFocus);
    click("ms_5_btn_apply_dpi");
    ASSERT_EQ(stage(1).dpi, 1000);
    recorder->clear();

    typedName = u"Second";
    click("ms_5_profile_add_btn");
    EXPECT_TRUE(nameShown.empty()) << "a new profile's name starts empty";
    ASSERT_EQ(list().count(), 2);
    EXPECT_EQ(list().rowText(1), QStringLiteral("Second"));
    EXPECT_EQ(list().currentIndex(), 1);
    EXPECT_EQ(wideText(selected().profileName), u"Second");
    EXPECT_EQ(text("ms_5_edit_dpi_1"), QStringLiteral("800"));
    EXPECT_THAT(recorder->log(), ElementsAre("apply"));
    EXPECT_EQ(stage(1).dpi, 800);
    EXPECT_EQ(storedName(1), u"Second");
    EXPECT_TRUE(asked.empty());
}

TEST_F(DevicePageProfilesTest, RenamingChangesTheEntryAndTheFileAndSendsNothing)
{
    // The empty log shows that no apply was made; the unchanged state shows that nothing reached
    // the mouse in another way either.
    const std::string before = mouseState();
    const QString old = list().rowText(0);
    typedName = u"Renamed";
    click("ms_5_profile_rename_btn");
    EXPECT_EQ(QString::fromStdU16String(nameShown), old) << "the rename dialog opens with the current name";
    EXPECT_EQ(list().rowText(0), QStringLiteral("Renamed"));
    EXPECT_EQ(wideText(selected().profileName), u"Renamed");
    EXPECT_EQ(storedName(0), u"Renamed");
    EXPECT_TRUE(recorder->log().empty());
    EXPECT_EQ(mouseState(), before);
}

TEST_F(DevicePageProfilesTest, DeletingAsksFirstAndIsRefusedForTheLastProfile)
{
    // Only one profile exists at this point, so the refusal comes in place of the question.
    click("ms_5_profile_delete_btn");
    EXPECT_THAT(asked, ElementsAre("warning_title_text one_profile_text"));
    EXPECT_EQ(list().count(), 1);

    typedName = u"Second";
    click("ms_5_profile_add_btn");
    ASSERT_EQ(list().count(), 2);
    // Adding the second profile sent an apply, which must not be taken for one caused by the
    // deletion.
    recorder->clear();
    asked.clear();

    answer = false;
    click("ms_5_profile_delete_btn");
    EXPECT_THAT(asked, ElementsAre("warning_title_text delete_profile_text"));
    EXPECT_EQ(list().count(), 2);
    EXPECT_TRUE(recorder->log().empty());

    answer = true;
    click("ms_5_profile_delete_btn");
    ASSERT_EQ(list().count(), 1);
    // The deleted profile was the current one, so the selection falls back to the first, whose
    // settings are then sent.
    EXPECT_EQ(list().currentIndex(), 0);
    EXPECT_NE(list().rowText(0), QStringLiteral("Second"));
    EXPECT_NE(wideText(selected().profileName), u"Second");
    EXPECT_EQ(storedName(1), u"(none)");
    EXPECT_THAT(recorder->log(), ElementsAre("apply"));
}

TEST_F(DevicePageProfilesTest, RestoringAsksFirstAndKeepsTheName)
{
    typedName = u"Mine";
    // Renamed first, so that a restore that also reset the name would be noticed.
    click("ms_5_profile_rename_btn");
    widget<QSlider>("ms_5_slider_brightness")->setValue(2);
    // The slider's change waits for a timer, which is fired by hand here instead of being waited
    // for.
    program->onTimer(TimerId::DeferredApply);
    idle();
    ASSERT_EQ(selected().lightBrightness, 2);
    recorder->clear();

    answer = false;
    click("ms_5_profile_reset_btn");
    EXPECT_THAT(asked, ElementsAre("warning_title_text restore_text"));
    EXPECT_EQ(selected().lightBrightness, 2);
    EXPECT_TRUE(recorder->log().empty());

    answer = true;
    click("ms_5_profile_reset_btn");
    EXPECT_EQ(selected().lightBrightness, 8);
    EXPECT_EQ(widget<QSlider>("ms_5_slider_brightness")->value(), 8);
    EXPECT_EQ(wideText(selected().profileName), u"Mine");
    EXPECT_EQ(list().rowText(0), QStringLiteral("Mine"));
    EXPECT_THAT(recorder->log(), ElementsAre("apply"));
    EXPECT_EQ(mouse().lighting.brightness, 8);
}

TEST_F(DevicePageProfilesTest, ExportingWritesTheCurrentRecordWithTheExtensionAdded)
{
    widget<QLineEdit>("ms_5_edit_dpi_2")->setText(QStringLiteral("2000"));
    send("ms_5_edit_dpi_2", ControlEvent::KillFocus);
    chosenFile = dir / "mine";
    click("ms_5_profile_export_btn");
    program->runtime()->profiles().flushSaves();
    const std::filesystem::path written = dir / "mine.pro";
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(std::filesystem::file_size(written), 101540u);
    const std::optional<ProfileConfig> back = readProfileFile(test::diskFiles(), written);
    ASSERT_TRUE(back);
    // The record holds the DPI in steps of 50, so 2000 is stored as 40, and stage 2 is element 1.
    EXPECT_EQ(back->dpiValue[1], 40);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(recorder->log().empty()) << "exporting sends nothing";

    // The file is written in the background; its failure reaches the user afterwards.
    chosenFile = dir / "no such folder" / "mine.pro";
    click("ms_5_profile_export_btn");
    // The order matters: the write has to fail first, and only then can idle() bring the failure
    // to the page.
    program->runtime()->profiles().flushSaves();
    idle();
    EXPECT_THAT(asked, ElementsAre("warning_title_text export_fail_text"));
}

// One refused attempt: the button to click, the name typed and the title and text keys that asked
// must then hold.
struct RefusedName {
    const char* button;
    std::u16string name;
    const char* message;
};

// The page checks the name again after the dialog: a refusal reaches the user as a message box
// and leaves the list, the record and the mouse as they were.
TEST_F(DevicePageProfilesTest, ARefusedNameIsShownAndChangesNothing)
{
    typedName = u"Second";
    click("ms_5_profile_add_btn");
    ASSERT_EQ(list().count(), 2);
    const std::u16string first = list().rowText(0).toStdU16String();
    std::u16string firstOtherCase = first;
    // Only the letters a to z are raised, which is enough to get a name that differs from the
    // first profile's in case alone.
    for (char16_t& c : firstOtherCase)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    ASSERT_NE(firstOtherCase, first) << "the first profile's name has lower-case letters";
    const std::string before = mouseState();
    recorder->clear();

    // The refusals are an empty name, one of 100 characters, and one already in the list in
    // another case. SECOND is refused even though the profile being renamed is Second itself.
    for (const RefusedName& c :
         {RefusedName{"ms_5_profile_add_btn", u"", "warning_title_text warn_name_1_text"},
          RefusedName{"ms_5_profile_add_btn", std::u16string(100, u'x'), "warning_title_text warn_name_3_text"},
          RefusedName{"ms_5_profile_add_btn", firstOtherCase, "warning_title_text warn_name_2_text"},
          RefusedName{"ms_5_profile_rename_btn", firstOtherCase, "warning_title_text warn_name_2_text"},
          RefusedName{"ms_5_profile_rename_btn", u"SECOND", "warning_title_text warn_name_2_text"},
          RefusedName{"ms_5_profile_rename_btn", std::u16string(100, u'x'), "warning_title_text warn_name_3_text"}}) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.name.size()));
        // Cleared for each case, since the message is compared with the whole of asked.
        asked.clear();
        typedName = c.name;
        click(c.button);
        EXPECT_THAT(asked, ElementsAre(c.message));
        EXPECT_EQ(list().count(), 2);
        EXPECT_EQ(list().currentIndex(), 1);
        EXPECT_EQ(list().rowText(1), QStringLiteral("Second"));
        EXPECT_EQ(wideText(selected().profileName), u"Second");
    }
    EXPECT_EQ(storedName(1), u"Second");
    EXPECT_TRUE(recorder->log().empty());
    EXPECT_EQ(mouseState(), before);

    // The longest name the record holds is taken.
    asked.clear();
    // One character fewer than the refused names above, so the two together fix the limit at 99.
    typedName = std::u16string(99, u'y');
    click("ms_5_profile_rename_btn");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(list().rowText(1), QString::fromStdU16String(typedName));
    EXPECT_EQ(storedName(1), typedName);
}

} // namespace
} // namespace kestrova::test
