// The dialogs' skins as a user with a screen reader meets them.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "page/dpi_color_window.h"
#include "page_dialogs_support.h"
#include "profiles/profile_name_window.h"

namespace kestrova::test {
namespace {

// Builds both dialogs afresh for each language, so that no text of the language before can hide a
// missing one.
TEST(PageDialogSkins, EveryControlHasAnAccessibleNameInEveryLanguage)
{
    for (const char* language : {"lan/EN.xml", "lan/CN.xml", "lan/TR.xml", "lan/YUENAN.xml"}) {
        SCOPED_TRACE(language);
        ui::ResourceManager resources(skinFolder());
        ASSERT_TRUE(resources.loadLanguage(QLatin1String(language)).ok());
        CMS_5_ProfileName name(resources, "profile_name_1_text", {});
        CDpiColorWnd colour(resources, 0xFF000000, QPoint(0, 0));
        for (ui::WindowImplBase* window : {static_cast<ui::WindowImplBase*>(&name), static_cast<ui::WindowImplBase*>(&colour)}) {
            const ui::UiStatus created = window->create(nullptr, ui::WindowStyle::Tool);
            ASSERT_TRUE(created.ok()) << created.error().toStdString();
            // Counts what was really checked. Without it, a skin whose controls were not found
            // would pass with nothing tested.
            int controls = 0;
            for (QWidget* w : window->widget()->findChildren<QWidget*>()) {
                // The colour palette is picked by its object name, as it need not be one of the
                // three Qt classes asked for here.
                const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                                     qobject_cast<QLineEdit*>(w) || w->objectName() == QLatin1String("ColorPallet");
                // Widgets without a name and those with Qt's own "qt_" prefix are inner parts of
                // other controls rather than controls named by the skin.
                if (!control || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                ++controls;
                const QString accessible = w->accessibleName();
                EXPECT_FALSE(accessible.isEmpty()) << w->objectName().toStdString();
                // Text keys end in "_text", as "profile_name_1_text" does, so such an ending means
                // the key itself is shown in place of a translation.
                EXPECT_FALSE(accessible.endsWith(QLatin1String("_text")))
                    << w->objectName().toStdString() << " shows the key " << accessible.toStdString();
            }
            EXPECT_GT(controls, 5) << window->windowClassName();
        }
    }
}

} // namespace
} // namespace kestrova::test
