/*
 * Checks the colour dialog without opening it: the state behind its controls, the mapping from
 * control events to actions, and the place where it opens. The state holds one opaque colour that
 * presets, the palette and the three number fields all change, and the component texts are read
 * back from it. Confirming turns it into the Colour that a profile stores.
 */
#include "page/colour_dialog_bindings.h"
#include "page/colour_dialog_rules.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using C = ColourComponent;

// Joins the three texts in the order red, green, blue, so one comparison shows a swapped
// component.
std::u16string components(const ColourDialogState& s)
{
    return s.componentText(C::Red) + u"," + s.componentText(C::Green) + u"," + s.componentText(C::Blue);
}

TEST(ColourDialog, StartsFromTheStoredColour)
{
    // The fourth member of Colour is 0 and is not taken as alpha: 255, 64, 0 becomes 0xFFFF4000
    // with the top byte set to FF.
    const ColourDialogState s(opaqueColour(Colour{255, 64, 0, 0}));
    EXPECT_EQ(s.current(), 0xFFFF4000u);
    EXPECT_EQ(components(s), u"255,64,0");
    EXPECT_EQ(ColourDialogState().current(), 0xFF000000u);
}

TEST(ColourDialog, APresetBecomesTheColourToStore)
{
    ColourDialogState s(0xFF000000);

    ASSERT_TRUE(s.pickPreset(13));

    // 30, 180 and 10 are 1E, B4 and 0A in hex, below an alpha of FF. confirmed() leaves the alpha
    // out and gives 0 as the fourth member.
    EXPECT_EQ(s.current(), 0xFF1EB40Au);
    EXPECT_EQ(components(s), u"30,180,10");
    EXPECT_EQ(s.confirmed(), (Colour{30, 180, 10, 0}));
}

TEST(ColourDialog, PresetsAreTheSixteenSwatches)
{
    ColourDialogState s;
    ASSERT_TRUE(s.pickPreset(1));
    EXPECT_EQ(components(s), u"0,255,255");
    ASSERT_TRUE(s.pickPreset(7));
    EXPECT_EQ(components(s), u"255,84,0");
    ASSERT_TRUE(s.pickPreset(16));
    EXPECT_EQ(components(s), u"255,255,255");
    for (int outside : {0, 17, -1})
        EXPECT_FALSE(s.pickPreset(outside));
    // Still the white of preset 16: the refused numbers 0, 17 and -1 did not touch the colour.
    EXPECT_EQ(s.current(), 0xFFFFFFFFu);

    EXPECT_EQ(presetOfControl("mouse_dpi_color_1"), 1);
    EXPECT_EQ(presetOfControl("mouse_dpi_color_16"), 16);
    EXPECT_FALSE(presetOfControl("mouse_dpi_color_17"));
    // A number in range is not enough; the stage colour buttons of the page end in a number too
    // and must not count as presets.
    EXPECT_FALSE(presetOfControl("ms_5_btn_dpi_color_1"));
}

TEST(ColourDialog, ThePaletteGivesOpaqueColours)
{
    ColourDialogState s;
    // The palette's value comes with a top byte of 0, which is replaced by FF; 12, 34 and 56 in
    // hex read 18, 52 and 86.
    s.paletteChanged(0x00123456);
    EXPECT_EQ(s.current(), 0xFF123456u);
    EXPECT_EQ(components(s), u"18,52,86");
}

struct ComponentCase {
    const char* label;
    C component;
    std::u16string typed;
    // The text to put back into the field, or nothing when what was typed may stay. The colour can
    // change in both cases.
    std::optional<std::u16string> rewritten;
    Argb colour;
};
void PrintTo(const ComponentCase& c, std::ostream* os) { *os << c.label; }

class ComponentEdits : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(ComponentEdits, AreHeldBetween0And255)
{
    // The three components start out different, so an edit that lands in the wrong one shows in
    // the result.
    ColourDialogState s(0xFF102030);

    EXPECT_EQ(s.componentEdited(GetParam().component, GetParam().typed), GetParam().rewritten);
    EXPECT_EQ(s.current(), GetParam().colour);
}

// Only a number outside 0 to 255 is rewritten: 300 becomes 255 in field and colour. Text without a
// number counts as 0 but stays as typed, so clearing a field does not put a 0 into it. From 12x
// the leading 12 is used, 0C in the green byte.
INSTANTIATE_TEST_SUITE_P(
    Table, ComponentEdits,
    ::testing::Values(ComponentCase{"green_300", C::Green, u"300", u"255", 0xFF10FF30},
                      ComponentCase{"red_negative", C::Red, u"-5", u"0", 0xFF002030},
                      ComponentCase{"blue_200", C::Blue, u"200", std::nullopt, 0xFF1020C8},
                      ComponentCase{"blue_255", C::Blue, u"255", std::nullopt, 0xFF1020FF},
                      ComponentCase{"red_not_a_number", C::Red, u"abc", std::nullopt, 0xFF002030},
                      ComponentCase{"green_empty", C::Green, u"", std::nullopt, 0xFF100030},
                      ComponentCase{"green_leading_digits", C::Green, u"12x", std::nullopt, 0xFF100C30},
                      ComponentCase{"red_huge", C::Red, u"99999999999", u"255", 0xFFFF2030}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(ColourDialog, EditsAndPresetsAreBoundByName)
{
    using D = ColourDialogEvent;
    EXPECT_EQ(colourDialogAction(ControlEvent::TextChanged, "r_edit"),
              (ColourDialogAction{D::EditComponent, 0, C::Red}));
    EXPECT_EQ(colourDialogAction(ControlEvent::TextChanged, "g_edit"),
              (ColourDialogAction{D::EditComponent, 0, C::Green}));
    EXPECT_EQ(colourDialogAction(ControlEvent::TextChanged, "b_edit"),
              (ColourDialogAction{D::EditComponent, 0, C::Blue}));
    EXPECT_FALSE(colourDialogAction(ControlEvent::TextChanged, "edit_name"));
    // A known control with the wrong event gives no action, just like an unknown control; the
    // preset with TextChanged below is the same rule the other way round.
    EXPECT_FALSE(colourDialogAction(ControlEvent::KillFocus, "r_edit"));
    EXPECT_EQ(colourDialogAction(ControlEvent::Click, "mouse_dpi_color_16"), (ColourDialogAction{D::PickPreset, 16}));
    EXPECT_FALSE(colourDialogAction(ControlEvent::TextChanged, "mouse_dpi_color_1"));
}

TEST(ColourDialog, OpensUnderTheButtonShiftedLeft)
{
    const ScreenRect mainWindow{100, 50, 1300, 850};
    const ScreenRect button{300, 20, 340, 44};
    // The button's rectangle is relative to the window: y = 50 + 44 = 94, right under the button.
    // Its left edge is at 100 + 300 = 400 on the screen, and the dialog starts 200 further left.
    EXPECT_EQ(colourDialogPlacement(mainWindow, button), (WindowPlacement{200, 94, 250, 200}));
}

} // namespace
} // namespace kestrova
