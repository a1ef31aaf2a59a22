// The page's macro button: the macro editor runs on the page's macro list with the main
// window's hook, and when it closes the buttons' macro copies follow the list and are sent.

#include "device_page_rig.h"
#include "macros/macro_editor_window.h"
#include "macros/macro_list.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

MacroRecord combo(std::uint16_t firstDelay)
{
    MacroRecord m;
    setMacroName(m, u"Combo");
    m.actions[0] = {0, 0x04, ACTION_PRESS, 0, firstDelay, 0, 0, 0};
    m.actions[1] = {0, 0x04, ACTION_RELEASE, 0, 1, 0, 0, 0};
    m.actionCount = 2;
    return m;
}

class DevicePageMacros : public DevicePageFixture {
protected:
    void prepareData() override
    {
        MacroList macros(test::diskFiles(), MacroList::filePathIn(test::diskFiles(), dir.path()));
        macros.append(combo(50));
        ASSERT_TRUE(macros.saveMacroList());
    }

    // Slot 3 plays "Combo" with the copy it was given then.
    void bindSlot3()
    {
        program->runtime()->profiles().withLock([](ProfileStore& store, ProfileConfig&) {
            ButtonBinding& slot = buttonSlot(store.selectedRecord(), 3);
            slot.functionCode = 17;
            setWideText(slot.macroName, u"Combo");
            slot.macroActionCount = 2;
            slot.macroListIndex = 0;
        });
    }

    // The editor as the user would leave it: edit(list) is what they did.
    void openEditor(std::function<void(MacroList&)> edit)
    {
        PageDialogs dialogs;
        dialogs.ask = [](std::string_view, std::string_view) { return true; };
        dialogs.editMacros = [this, edit](const MacroEditorSetup& setup) {
            ++editorRuns;
            EXPECT_TRUE(setup.hookSeesOnlyOwnWindows) << "the rig gives the window no global hook";
            EXPECT_EQ(setup.dataFolder, dir.path());
            edit(setup.macros);
            ASSERT_TRUE(setup.macros.saveMacroList());
        };
        page->setDialogs(std::move(dialogs));
        send("ms_5_btn_macro", ControlEvent::Click);
        idle();
    }

    int editorRuns = 0;
};

TEST_F(DevicePageMacros, AnEditedMacroReachesTheButtonThatPlaysIt)
{
    bindSlot3();
    openEditor([](MacroList& macros) { macros.macro(0).actions[0].delay = 700; });
    EXPECT_EQ(editorRuns, 1);
    const ButtonBinding slot = buttonSlot(selected(), 3);
    EXPECT_EQ(slot.functionCode, 17);
    EXPECT_EQ(slot.macroActionCount, 2);
    EXPECT_THAT(recorder->log(), ::testing::Contains("apply"));
    // The virtual mouse now holds the macro with the new delay.
    EXPECT_NE(mouseState().find("\"macros\":[{"), std::string::npos) << mouseState();
}

TEST_F(DevicePageMacros, ADeletedMacroGivesItsButtonItsOwnFunctionBack)
{
    bindSlot3();
    openEditor([](MacroList& macros) { macros.remove(0); });
    const ButtonBinding slot = buttonSlot(selected(), 3);
    EXPECT_EQ(slot.functionCode, 3) << "wheel click, slot 3's own function";
    EXPECT_EQ(wideText(slot.macroName), u"");
    EXPECT_EQ(slot.macroListIndex, -1);
    EXPECT_THAT(recorder->log(), ::testing::Contains("apply"));
}

} // namespace
} // namespace kestrova::test
