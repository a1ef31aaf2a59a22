// Lists of label rows and of rows built from a template skin.

#include <QLabel>
#include <QListWidget>

#include "ui/controls.h"
#include "ui/list_control.h"
#include "ui_test_support.h"

namespace kestrova::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ListRowsTest : public WindowFixture {
protected:
    List list() { return pm().find<List>("list_a"); }
    QListWidget* listWidget() { return widget<QListWidget>("list_a"); }
    std::vector<Seen> itemSelects() const
    {
        std::vector<Seen> picked;
        for (const Seen& s : window.seen)
            if (s.kind == E::ItemSelect)
                picked.push_back(s);
        return picked;
    }
};

TEST_F(ListRowsTest, LabelRowsHaveTheirTextAndFixedHeight)
{
    for (const char* name : {"Game", "Work", "Office"})
        list().addLabelRow(QString::fromLatin1(name), 22);
    EXPECT_EQ(list().count(), 3);
    EXPECT_EQ(list().rowText(2), QStringLiteral("Office"));
    EXPECT_EQ(listWidget()->visualItemRect(listWidget()->item(1)).height(), 22);
    list().setRowText(1, QStringLiteral("Travel"));
    EXPECT_EQ(listWidget()->item(1)->text(), QStringLiteral("Travel"));
    EXPECT_FALSE(list().row(1).valid()) << "a label row has no sub-controls";
    EXPECT_EQ(list().currentIndex(), -1);
}

TEST_F(ListRowsTest, TemplateRowsAreFilledThroughTheirSubControls)
{
    for (int i = 0; i < 3; ++i) {
        ListRow row = list().addTemplateRow(QStringLiteral("row.xml"), 30);
        ASSERT_TRUE(row.valid());
        row.findSubControl("key").setText(QStringLiteral("key %1").arg(i));
        row.findSub<Label>("delay").setText(QString::number(10 * i));
    }
    EXPECT_EQ(list().count(), 3);
    for (int i = 0; i < 3; ++i) {
        QWidget* rowWidget = listWidget()->itemWidget(listWidget()->item(i));
        ASSERT_NE(rowWidget, nullptr);
        EXPECT_EQ(rowWidget->findChild<QLabel*>(QStringLiteral("key"))->text(), QStringLiteral("key %1").arg(i));
        EXPECT_EQ(list().row(i).findSubControl("delay").text(), QString::number(10 * i));
        // The template's own resource text is shown in the current language.
        EXPECT_EQ(list().row(i).findSubControl("action").text(), QStringLiteral("Press"));
        EXPECT_EQ(listWidget()->visualItemRect(listWidget()->item(i)).height(), 30);
        EXPECT_EQ(rowWidget->width(), listWidget()->viewport()->width()) << "rows span the list";
    }
    EXPECT_FALSE(list().row(0).findSubControl("no_such_part").valid());
    EXPECT_FALSE(list().row(3).valid());
}

TEST_F(ListRowsTest, TemplateRowsFollowALanguageChange)
{
    ListRow row = list().addTemplateRow(QStringLiteral("row.xml"), 30);
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    resources.reloadText();
    EXPECT_EQ(row.findSubControl("action").text(), QStringLiteral("Bas"));
}

TEST_F(ListRowsTest, AMissingTemplateStillGivesARowSoPositionsKeepMatching)
{
    list().addTemplateRow(QStringLiteral("row.xml"), 30);
    ListRow broken = list().addTemplateRow(QStringLiteral("no_such_row.xml"), 30);
    list().addTemplateRow(QStringLiteral("row.xml"), 30);
    EXPECT_EQ(list().count(), 3);
    EXPECT_FALSE(broken.findSubControl("key").valid());
    broken.findSubControl("key").setText(QStringLiteral("ignored"));
    EXPECT_TRUE(list().row(2).findSubControl("key").valid());
}

TEST_F(ListRowsTest, RowSubControlsNotifyLikeOtherControls)
{
    ListRow row = list().addTemplateRow(QStringLiteral("row.xml"), 30);
    pm().setTimer(row.findSubControl("key"), 6, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.seen.empty(); }, 5000));
    pm().killAllTimers();
    EXPECT_EQ(window.seen.front(), (Seen{E::Timer, "key", TimerTick{6}}));
}

TEST_F(ListRowsTest, SelectionFromCodeAndByTheUser)
{
    for (const char* name : {"a", "b", "c", "d"})
        list().addLabelRow(QString::fromLatin1(name), 22);
    EXPECT_TRUE(list().select(1, Notify::No));
    EXPECT_EQ(list().currentIndex(), 1);
    EXPECT_TRUE(listWidget()->item(1)->isSelected());
    EXPECT_TRUE(list().select(3, Notify::Yes));
    EXPECT_FALSE(list().select(4, Notify::Yes));
    EXPECT_FALSE(list().select(-2, Notify::Yes));
    QTest::mouseClick(listWidget()->viewport(), Qt::LeftButton, {},
                      listWidget()->visualItemRect(listWidget()->item(0)).center());
    EXPECT_THAT(itemSelects(), ElementsAre(Seen{E::ItemSelect, "list_a", ItemChange{3, 1}},
                                           Seen{E::ItemSelect, "list_a", ItemChange{0, 3}}));
}

TEST_F(ListRowsTest, RemovingRowsNeverNotifiesAndClearsARemovedSelection)
{
    for (const char* name : {"a", "b", "c", "d"})
        list().addLabelRow(QString::fromLatin1(name), 22);
    list().select(3, Notify::No);
    list().removeAt(0);
    EXPECT_EQ(list().currentIndex(), 2) << "the selected row moved up with the rows after the removed one";
    list().removeAt(2);
    EXPECT_EQ(list().currentIndex(), -1) << "the selected row went";
    EXPECT_EQ(list().count(), 2);
    EXPECT_THAT(window.seen, IsEmpty());

    // So that selecting the row now at that place does notify (the caller's reload relies on it).
    list().select(1, Notify::Yes);
    EXPECT_THAT(itemSelects(), ElementsAre(Seen{E::ItemSelect, "list_a", ItemChange{1, -1}}));

    window.seen.clear();
    list().removeAll();
    EXPECT_EQ(list().count(), 0);
    EXPECT_EQ(list().currentIndex(), -1);
    list().addLabelRow(QStringLiteral("again"), 22);
    list().select(0, Notify::Yes);
    EXPECT_THAT(itemSelects(), ElementsAre(Seen{E::ItemSelect, "list_a", ItemChange{0, -1}}));
}

TEST_F(ListRowsTest, ScrollingBringsRowsIntoView)
{
    for (int i = 0; i < 60; ++i)
        list().addLabelRow(QString::number(i), 22);
    list().scrollToEnd();
    const QRect viewport = listWidget()->viewport()->rect();
    EXPECT_TRUE(viewport.intersects(listWidget()->visualItemRect(listWidget()->item(59))));
    list().ensureVisible(0);
    EXPECT_TRUE(viewport.intersects(listWidget()->visualItemRect(listWidget()->item(0))));
    EXPECT_FALSE(viewport.intersects(listWidget()->visualItemRect(listWidget()->item(59))));
}

} // namespace
} // namespace kestrova::ui::test
