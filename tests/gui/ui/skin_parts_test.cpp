// Hidden parts of a skin left out of the window and built into their place when first needed.

#include <QGridLayout>
#include <QFile>

#include <optional>

#include "support/temp_dir.h"
#include "ui/skin_loader.h"
#include "ui/skin_parts.h"
#include "ui_test_support.h"

namespace kestrova::ui::test {
namespace {

// Named for later: a hidden frame (with a hidden frame inside it), one the skin shows, and a
// hidden one in a grid layout.
constexpr char kSkin[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="root">
  <layout class="QVBoxLayout" name="root_layout">
   <item><widget class="QLabel" name="first"/></item>
   <item>
    <widget class="QFrame" name="later">
     <property name="visible"><bool>false</bool></property>
     <layout class="QHBoxLayout" name="later_layout">
      <item><widget class="QPushButton" name="inner"><property name="text"><string>Ünïcode</string></property></widget></item>
      <item><widget class="QFrame" name="nested"><property name="visible"><bool>false</bool></property></widget></item>
     </layout>
    </widget>
   </item>
   <item><widget class="QFrame" name="open_part"/></item>
   <item>
    <widget class="QFrame" name="grid">
     <layout class="QGridLayout" name="grid_layout">
      <item row="0" column="0">
       <widget class="QFrame" name="in_grid"><property name="visible"><bool>false</bool></property></widget>
      </item>
     </layout>
    </widget>
   </item>
  </layout>
 </widget>
</ui>
)";

// Names the tests ask to leave for later. open_part is among them although the skin shows it, so
// the loader has to build it anyway; nested lies inside later and goes and comes with it.
const QStringList kLater{QStringLiteral("later"), QStringLiteral("nested"), QStringLiteral("open_part"),
                         QStringLiteral("in_grid")};

class SkinPartsTest : public ::testing::Test {
protected:
    SkinPartsTest()
    {
        QFile file(QString::fromStdString((dir / "skin.xml").string()));
        if (file.open(QIODevice::WriteOnly))
            file.write(kSkin);
    }
    QWidget* child(QWidget& root, const char* name) { return root.findChild<QWidget*>(QLatin1String(name)); }

    // Members are initialised in the order they are declared, and the loader takes its folder from
    // dir, so dir has to stay above it.
    kestrova::test::TempDir dir;
    SkinLoader loader{QString::fromStdString(dir.path().string())};
};

TEST_F(SkinPartsTest, OnlyWhatTheSkinHidesIsLeftForLaterAndAnEmptyStandInHoldsItsPlace)
{
    LoadedSkin skin = loader.load(QStringLiteral("skin.xml"), nullptr, kLater);
    ASSERT_TRUE(skin.status) << skin.status.error().toStdString();
    EXPECT_EQ(skin.later.names(), (QStringList{QStringLiteral("later"), QStringLiteral("nested"), QStringLiteral("in_grid")}));
    QWidget& root = *skin.root;
    for (const char* standIn : {"later", "in_grid"}) {
        SCOPED_TRACE(standIn);
        ASSERT_NE(child(root, standIn), nullptr);
        EXPECT_TRUE(child(root, standIn)->isHidden());
        EXPECT_TRUE(child(root, standIn)->children().isEmpty());
    }
    EXPECT_EQ(child(root, "inner"), nullptr);
    EXPECT_EQ(child(root, "nested"), nullptr);
    EXPECT_NE(child(root, "open_part"), nullptr);
    // inner was not in kLater and has no widget yet, but inSkin still knows it, which tells a
    // control not built yet from a name the skin lacks.
    EXPECT_TRUE(skin.later.inSkin(QStringLiteral("inner")));
    EXPECT_FALSE(skin.later.inSkin(QStringLiteral("elsewhere")));
}

TEST_F(SkinPartsTest, APartIsBuiltOnceHiddenInItsPlaceWithItsContents)
{
    LoadedSkin skin = loader.load(QStringLiteral("skin.xml"), nullptr, kLater);
    QWidget& root = *skin.root;
    // take hands a part out and strikes it from the list together with the parts inside it: three
    // names become one, in_grid. A second take of the same name gives an empty optional.
    const std::optional<SkinPart> part = skin.later.take(QStringLiteral("later"));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->controls, (QStringList{QStringLiteral("later"), QStringLiteral("inner"), QStringLiteral("nested")}));
    EXPECT_EQ(skin.later.names(), QStringList{QStringLiteral("in_grid")}) << "nested came with later";
    EXPECT_FALSE(skin.later.take(QStringLiteral("later"))) << "built once";

    const BuiltPart built = loader.buildPart(*part, root);
    ASSERT_TRUE(built.status) << built.status.error().toStdString();
    EXPECT_EQ(root.findChildren<QWidget*>(QStringLiteral("later")).size(), 1) << "the stand-in is gone";
    ASSERT_EQ(built.widget, child(root, "later"));
    EXPECT_EQ(built.widget->parentWidget(), &root);
    EXPECT_TRUE(built.widget->isHidden());
    // Index 1 is the slot between first at 0 and open_part at 2; a part added at the end would
    // come after grid instead.
    EXPECT_EQ(root.layout()->indexOf(built.widget), 1);
    ASSERT_NE(child(root, "inner"), nullptr);
    EXPECT_EQ(child(root, "inner")->property("text").toString(), QStringLiteral("Ünïcode"));
    EXPECT_TRUE(child(root, "nested")->isHidden());

    // In a grid too the part takes the stand-in's cell.
    const BuiltPart inGrid = loader.buildPart(*skin.later.take(QStringLiteral("in_grid")), root);
    ASSERT_TRUE(inGrid.status) << inGrid.status.error().toStdString();
    auto* grid = qobject_cast<QGridLayout*>(child(root, "grid")->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), inGrid.widget);
}

TEST_F(SkinPartsTest, APartOfASkinTheReaderCannotFollowIsNotRead)
{
    // The first 700 bytes hold the whole of later, which ends near byte 640, and break off inside
    // the tag of open_part. The part asked for is intact, yet the reader gives nothing, since the
    // skin as a whole is not well formed.
    EXPECT_FALSE(readSkinPart(QByteArray(kSkin).left(700), QStringLiteral("later")));
    EXPECT_FALSE(readSkinPart(kSkin, QStringLiteral("elsewhere")));
}

} // namespace
} // namespace kestrova::ui::test
