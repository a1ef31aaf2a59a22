// The device page's lighting, power and debounce sliders say what they are set to, with the unit, in
// every language (a DPI stage shows its value in its label and its field, under the "DPI" title): the
// label beside it follows a move of the slider.

#include <QLabel>
#include <QSlider>

#include "../device_page/device_page_rig.h"

namespace kestrova::test {
namespace {

struct SliderCase {
    const char* slider;
    const char* label;
    int value;
    const char* number; // what the label shows for value
    const char* unitKey; // the language's word for the unit, or null for the unit itself
    const char* unit;
};

constexpr SliderCase kSliders[] = {
    {"ms_5_slider_brightness", "ms_5_label_brightness", 8, "53", nullptr, "%"},
    {"ms_5_slider_breathspeed", "ms_5_label_breathspeed", 9, "100", nullptr, "%"},
    {"ms_5_slider_breathspeed", "ms_5_label_breathspeed", 0, "10", nullptr, "%"},
    {"ms_5_slider_key_debounce", "ms_5_label_key_debounce", 10, "20", nullptr, "ms"},
    {"ms_5_slider_sleep_timer", "ms_5_label_sleep_timer", 7, "7", "sleep_timer_2_text", nullptr},
    {"ms_5_slider_light_off", "ms_5_label_light_off", 3, "90", "sleep_timer_4_text", nullptr},
};

class SliderValuesTest : public DevicePageFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SliderValuesTest, EachSliderShowsItsValueWithItsUnit)
{
    program->post(message::SetLanguage{GetParam()});
    settle();
    for (const char* header : {"ms_5_check_power_setting", "ms_5_check_key_debounce"})
        ui::CheckBox(pm().findControl(header)).setChecked(true, ui::Notify::Yes);
    for (const SliderCase& c : kSliders) {
        SCOPED_TRACE(c.slider);
        // The lighting mode that shows the slider: brightness in mode 1, speed in mode 2.
        ui::Combo(pm().findControl("ms_5_combo_light")).select(c.slider == std::string("ms_5_slider_brightness") ? 1 : 2,
                                                               ui::Notify::Yes);
        settle();
        auto* slider = widget<QSlider>(c.slider);
        auto* label = widget<QLabel>(c.label);
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(label, nullptr) << "the slider has no value beside it";
        ASSERT_TRUE(slider->isVisibleTo(window->widget()));
        EXPECT_TRUE(label->isVisibleTo(window->widget()));

        slider->setValue(c.value == slider->value() ? c.value + 1 : c.value);
        slider->setValue(c.value);
        settle();
        const QString text = label->text();
        const QString unit = c.unitKey ? resources.getText(c.unitKey) : QString::fromLatin1(c.unit);
        ASSERT_FALSE(unit.isEmpty());
        EXPECT_TRUE(text.contains(QLatin1String(c.number))) << text.toStdString();
        EXPECT_TRUE(text.contains(unit)) << text.toStdString() << " lacks " << unit.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("MS"))) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SliderValuesTest, ::testing::Values(1, 2, 3, 4));

} // namespace
} // namespace kestrova::test
