// Control lookup, the empty reference, and what the typed references change on screen.

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>

#include "support/temp_dir.h"
#include "ui/controls.h"
#include "ui/list_control.h"
#include "ui_test_support.h"

namespace kestrova::ui::test {
namespace {

using ControlsTest = WindowFixture;

TEST_F(ControlsTest, FindsControlsByNameAndTheWindowRootToo)
{
    Control ok = pm().findControl("btn_ok");
    ASSERT_TRUE(ok.valid());
    EXPECT_EQ(ok.name(), "btn_ok");
    EXPECT_EQ(ok.widget(), widget<QPushButton>("btn_ok"));
    EXPECT_EQ(ok.text(), QStringLiteral("OK"));
    EXPECT_TRUE(pm().findControl("test_window").valid());
    EXPECT_TRUE(pm().find<Label>("scroll_section").valid()) << "controls inside a scroll area";
}

TEST_F(ControlsTest, AnAbsentControlIsAnEmptyReferenceThatDoesNothing)
{
    Control none = pm().findControl("no_such_control");
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_FALSE(pm().findControl("").valid());

    none.setText(QStringLiteral("text"));
    none.setResourceText(true);
    none.setToolTip(QStringLiteral("tip"));
    none.setVisible(true);
    none.setEnabled(true);
    none.setBkColor(0xFF112233);
    none.setBkImage("res='x.png'");
    none.setFocus();
    none.setFixedHeight(10);
    EXPECT_EQ(none.name(), "");
    EXPECT_EQ(none.text(), QString());
    EXPECT_FALSE(none.isResourceText());
    EXPECT_FALSE(none.isVisible());
    EXPECT_FALSE(none.isEnabled());
    EXPECT_EQ(none.bkColor(), 0u);
    EXPECT_FALSE(none.hasFocus());
    EXPECT_EQ(none.rectInWindow(), QRect());

    auto option = pm().find<Option>("no_option");
    option.select(Notify::Yes);
    EXPECT_FALSE(option.isSelected());
    auto check = pm().find<CheckBox>("no_check");
    check.setChecked(true, Notify::Yes);
    EXPECT_FALSE(check.isChecked());
    auto slider = pm().find<Slider>("no_slider");
    slider.setValue(5);
    EXPECT_EQ(slider.value(), 0);
    auto combo = pm().find<Combo>("no_combo");
    EXPECT_FALSE(combo.select(0, Notify::Yes));
    EXPECT_EQ(combo.currentIndex(), -1);
    auto list = pm().find<List>("no_list");
    EXPECT_EQ(list.addLabelRow(QStringLiteral("row"), 22), -1);
    EXPECT_FALSE(list.addTemplateRow(QStringLiteral("row.xml"), 30).valid());
    EXPECT_FALSE(list.row(0).findSubControl("key").valid());
    list.removeAt(0);
    list.removeAll();
    EXPECT_EQ(list.count(), 0);
    auto tab = pm().find<TabLayout>("no_tab");
    EXPECT_FALSE(tab.selectPage(0));
    EXPECT_EQ(tab.currentPage(), -1);
    auto edit = pm().find<Edit>("no_edit");
    edit.moveCaretToEnd();
    EXPECT_EQ(edit.caretPosition(), 0);
    pm().find<ColorPalette>("no_palette").setSelectedColor(0xFF00FF00);
    pm().find<Container>("no_box").scrollToEnd();
    pm().setTimer(none, 6, 1);
    EXPECT_THAT(window.seen, ::testing::IsEmpty());
}

TEST_F(ControlsTest, AControlOfAnotherKindKeepsTheCommonOperationsOnly)
{
    auto labelAsSlider = pm().find<Slider>("label_title");
    labelAsSlider.setValue(7);
    EXPECT_EQ(labelAsSlider.value(), 0);
    labelAsSlider.setVisible(false);
    EXPECT_TRUE(widget<QLabel>("label_title")->isHidden());
    EXPECT_FALSE(pm().find<List>("combo_a").select(0, Notify::Yes));
    EXPECT_THAT(window.seen, ::testing::IsEmpty());
}

TEST_F(ControlsTest, AReferenceThatOutlivesItsWindowTurnsEmpty)
{
    Control kept;
    {
        RecordingWindow other(resources);
        ASSERT_TRUE(other.create(nullptr, WindowStyle::Dialog).ok());
        kept = other.paintManager().findControl("btn_ok");
        ASSERT_TRUE(kept.valid());
    }
    EXPECT_FALSE(kept.valid());
    kept.setText(QStringLiteral("gone"));
    EXPECT_EQ(kept.text(), QString());
}

TEST_F(ControlsTest, VisibilityEnablingAndToolTipsAreTheControlsOwn)
{
    Control section = pm().findControl("page_box");
    Control inner = pm().findControl("page_btn");
    section.setVisible(false);
    EXPECT_FALSE(section.isVisible());
    EXPECT_TRUE(inner.isVisible()) << "a control in a hidden container keeps its own flag";
    section.setVisible(true);
    EXPECT_TRUE(widget<QPushButton>("page_btn")->isVisible());

    inner.setEnabled(false);
    EXPECT_FALSE(widget<QPushButton>("page_btn")->isEnabled());
    inner.setToolTip(QStringLiteral("Opens the page"));
    EXPECT_EQ(widget<QPushButton>("page_btn")->toolTip(), QStringLiteral("Opens the page"));
}

TEST_F(ControlsTest, BackgroundColourIsPaintedAndCanBeReadBack)
{
    Control swatch = pm().findControl("swatch");
    swatch.setBkColor(0xFFFF4000);
    EXPECT_EQ(swatch.bkColor(), 0xFFFF4000u);
    QWidget* w = swatch.widget();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.pixelColor(w->width() / 2, w->height() / 2), QColor(255, 64, 0));

    swatch.setBkColor(0xFF1EB40A);
    EXPECT_EQ(w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2), QColor(30, 180, 10));
    EXPECT_EQ(swatch.bkColor(), 0xFF1EB40Au);
    swatch.setBkColor(0);
    EXPECT_EQ(swatch.bkColor(), 0u);
}

TEST_F(ControlsTest, BackgroundImageIsDrawnAtItsDestination)
{
    kestrova::test::TempDir dir;
    const QString file = QString::fromStdString((dir.path() / "red.png").string());
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(file));

    Control swatch = pm().findControl("swatch");
    swatch.setBkColor(0xFF0000FF);
    swatch.setBkImage(QStringLiteral("res='%1' dest='2,2,12,12'").arg(file).toStdString());
    EXPECT_EQ(swatch.bkImage(), file);
    QImage shot = swatch.widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(0, 0, 255)) << "outside dest the background shows";
    swatch.setBkImage("");
    shot = swatch.widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 0, 255));
}

TEST_F(ControlsTest, TypedReferencesChangeTheirWidgets)
{
    auto slider = pm().find<Slider>("slider_a");
    slider.setValue(42);
    EXPECT_EQ(widget<QSlider>("slider_a")->value(), 42);
    slider.setValue(500);
    EXPECT_EQ(slider.value(), 100) << "clamped to the skin's range";

    auto progress = pm().find<Progress>("progress_a");
    progress.setValue(64);
    EXPECT_EQ(progress.value(), 64);

    auto tab = pm().find<TabLayout>("tab_a");
    EXPECT_EQ(tab.pageCount(), 3);
    EXPECT_TRUE(tab.selectPage(2));
    EXPECT_EQ(widget<QStackedWidget>("tab_a")->currentIndex(), 2);
    EXPECT_FALSE(tab.selectPage(3));
    EXPECT_EQ(tab.currentPage(), 2);

    auto edit = pm().find<Edit>("edit_a");
    edit.setText(QStringLiteral("1234"));
    edit.setSelection(0, 0);
    EXPECT_EQ(edit.caretPosition(), 0);
    edit.moveCaretToEnd();
    EXPECT_EQ(edit.caretPosition(), 4);

    auto palette = pm().find<ColorPalette>("palette_a");
    palette.setSelectedColor(0xFF1EB40A);
    EXPECT_EQ(palette.selectedColor(), 0xFF1EB40Au) << "a colour set from code is kept exactly";

    auto ring = pm().find<ProgressRing>("ring_a");
    ring.setValue(30);
    EXPECT_EQ(ring.value(), 30);
    ring.setValue(-5);
    EXPECT_EQ(ring.value(), -1);

    EXPECT_THAT(window.seen, ::testing::IsEmpty()) << "nothing set from code notifies";
}

TEST_F(ControlsTest, OptionsOfAGroupExcludeEachOther)
{
    auto one = pm().find<Option>("opt_1");
    auto two = pm().find<Option>("opt_2");
    auto three = pm().find<Option>("opt_3");
    EXPECT_EQ(one.group(), QStringLiteral("stage"));
    one.select(Notify::No);
    EXPECT_TRUE(one.isSelected());
    three.select(Notify::No);
    EXPECT_TRUE(three.isSelected());
    EXPECT_FALSE(one.isSelected());
    EXPECT_FALSE(two.isSelected());
    three.setSelected(false, Notify::No);
    EXPECT_FALSE(three.isSelected()) << "code may leave a group with nothing selected";
    EXPECT_THAT(window.seen, ::testing::IsEmpty());
}

struct SilentCase {
    const char* name;
    std::function<void(PaintManager&, Notify)> change;
    Seen notified; // what Notify::Yes sends
};
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class SelectionTest : public WindowFixture, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SelectionTest, SendsNothingUnlessAskedAndThenOneNotification)
{
    GetParam().change(pm(), Notify::No);
    EXPECT_THAT(window.seen, ::testing::IsEmpty());
    // Back to the start, then the same change with a notification.
    window.seen.clear();
    pm().find<Option>("opt_1").select(Notify::No);
    pm().find<CheckBox>("check_a").setChecked(false, Notify::No);
    pm().find<Combo>("combo_a").select(0, Notify::No);
    pm().find<List>("list_a").select(-1, Notify::No);
    ASSERT_THAT(window.seen, ::testing::IsEmpty());
    GetParam().change(pm(), Notify::Yes);
    EXPECT_EQ(window.seen, std::vector<Seen>{GetParam().notified});
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SelectionTest,
    ::testing::Values(SilentCase{"option",
                                 [](PaintManager &pm, Notify n) { pm.find<Option>("opt_2").select(n); },
                                 {E::SelectChanged, "opt_2", Toggle{true}}},
                      SilentCase{"checkbox",
                                 [](PaintManager &pm, Notify n) { pm.find<CheckBox>("check_a").setChecked(true, n); },
                                 {E::CheckClick, "check_a", Toggle{true}}},
                      SilentCase{"combo",
                                 [](PaintManager &pm, Notify n) { pm.find<Combo>("combo_a").select(2, n); },
                                 {E::ItemSelect, "combo_a", ItemChange{2, 0}}},
                      SilentCase{"list",
                                 [](PaintManager &pm, Notify n) {
                                     auto list = pm.find<List>("list_a");
                                     if (list.count() == 0)
                                         for (const char *row : {"Game", "Work", "Office"})
                                             list.addLabelRow(QString::fromLatin1(row), 22);
                                     list.select(1, n);
                                 },
                                 {E::ItemSelect, "list_a", ItemChange{1, -1}}}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(ControlsTest, SelectingWhatIsAlreadySelectedSendsNothing)
{
    auto combo = pm().find<Combo>("combo_a");
    EXPECT_TRUE(combo.select(0, Notify::Yes));
    EXPECT_FALSE(combo.select(3, Notify::Yes));
    EXPECT_EQ(combo.currentIndex(), 0);
    pm().find<Option>("opt_1").select(Notify::No);
    pm().find<Option>("opt_1").select(Notify::Yes);
    EXPECT_THAT(window.seen, ::testing::IsEmpty());
}

TEST_F(ControlsTest, ScrollingToTheEndTakesInSectionsJustShown)
{
    Control section = pm().findControl("scroll_section");
    section.setVisible(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    section.setVisible(true);
    pm().find<Container>("scroll_content").scrollToEnd();
    QScrollBar* bar = widget<QScrollArea>("scroll_box")->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ControlsTest, PositionsAreRelativeToTheWindow)
{
    Control ok = pm().findControl("btn_ok");
    const QRect rect = ok.rectInWindow();
    QWidget* button = ok.widget();
    EXPECT_EQ(rect.size(), button->size());
    EXPECT_EQ(window.widget()->mapFromGlobal(button->mapToGlobal(QPoint(0, 0))), rect.topLeft());
}

} // namespace
} // namespace kestrova::ui::test
