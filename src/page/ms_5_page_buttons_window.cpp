// The page's buttons: the assignment menu beside a button's callout, what a pick does to the
// selected profile, and the macro copies brought up to date after the macro list changed.

#include <QMenu>
#include <QScreen>

#include <cstdio>

#include "macros/macro_list.h"
#include "page/macro_bindings_sync.h"
#include "page/ms_5_page_window.h"
#include "page/page_fill_window.h"
#include "page/select_macro_window.h"
#include "page/shortcut_window.h"
#include "profiles/shared_profiles.h"
#include "ui/menu_wnd.h"
#include "ui/mouse_view_widget.h"
#include "ui/paint_manager.h"
#include "ui/resource_manager.h"
#include "ui/window_impl_base.h"

namespace kestrova {

namespace {

// Buttons count from 0 in the code and from 1 in the skin: button 0 is ms_5_btn_key_1.
std::string buttonControlName(std::size_t button) { return "ms_5_btn_key_" + std::to_string(button + 1); }

ui::MouseViewWidget* mouseView(ui::PaintManager& pm)
{
    return qobject_cast<ui::MouseViewWidget*>(pm.findControl(kMouseView).widget());
}

} // namespace

void addButtonDialogs(PageDialogs& d, ui::WindowImplBase& window)
{
    d.askShortcut = [&window](const ShortcutChoice& shown, HookLibrary* hook, const KeyboardLayout& layout) {
        return CShortcutWnd::ask(window, shown, hook, layout);
    };
    d.askMacro = [&window](const MacroList& macros, const MacroChoice& shown) {
        return CMS_5_SelectMacro::ask(window, macros, shown);
    };
}

// The pick arrives later, through onMenuCommand, with nothing but the item's name. The button is
// therefore kept in currentButton_ for assignButtonFunction.
void CMS_5_Page::openButtonMenu(std::size_t button)
{
    if (button >= kAssignableButtons)
        return;
    currentButton_ = button;
    // The old menu goes before the new one is loaded, so a failed load leaves the page with no
    // menu.
    buttonMenu_.reset();
    auto menu = std::make_unique<ui::MenuWnd>(window_);
    if (const ui::UiStatus loaded = menu->load(QLatin1String(kButtonMenuSkin)); !loaded) {
        std::fprintf(stderr, "kestrova: %s\n", loaded.error().toLocal8Bit().constData());
        return;
    }
    ui::PaintManager& pm = window_.paintManager();
    const QRect control = pm.findControl(buttonControlName(button)).rectInWindow();
    const QRect main = window_.windowRect();
    // QRect::bottom is top + height - 1, so one is added to get the edge: a window at 100 with
    // height 800 gives 899, then 900. This value serves when no screen is known.
    int screenBottom = main.bottom() + 1;
    if (const QScreen* screen = window_.widget() ? window_.widget()->screen() : nullptr)
        screenBottom = screen->geometry().y() + screen->geometry().height();
    const MenuPlace place = buttonMenuPlace(main.left(), main.top(), control.x() + control.width(), control.y(),
                                            menu->visibleItemCount(), screenBottom);
    if (ui::MouseViewWidget* view = mouseView(pm)) {
        view->setOpenButton(static_cast<int>(button + 1));
        // The mark on the mouse view lasts as long as the menu is open. view is also the
        // connection's context, so Qt drops the connection if the view is destroyed first.
        QObject::connect(menu->menu(), &QMenu::aboutToHide, view, [view] { view->setOpenButton(0); });
    }
    buttonMenu_ = std::move(menu);
    buttonMenu_->popup(QPoint(place.x, place.y));
}

// The page's own callbacks are wrapped to add the hook, the keyboard layout and the macro list,
// which the assignment rules do not pass themselves. A callback that is unset is not wrapped, so
// it stays empty in dialogs too.
void CMS_5_Page::assignButtonFunction(std::string_view itemName)
{
    AssignmentDialogs dialogs;
    dialogs.refuseLastLeftClick = [this] { dialogs_.ask("warning_title_text", "one_click_text"); };
    if (dialogs_.askShortcut)
        dialogs.askShortcut = [this](const ShortcutChoice& shown) { return dialogs_.askShortcut(shown, hook_, *layout_); };
    if (dialogs_.askMacro)
        dialogs.askMacro = [this](const MacroChoice& shown) { return dialogs_.askMacro(macros_, shown); };
    const std::unique_ptr<ProfileConfig> shown =
        assignOnSelectedProfile(profiles_, currentButton_, itemName, macros_, dialogs);
    if (!shown)
        return;
    requestApply(*target_);
    refreshButtonText(window_.paintManager(), *shown, currentButton_, window_.resources(), *layout_);
}

void CMS_5_Page::syncMacroBindings()
{
    // The selected record is copied under the lock, so the buttons can be filled from it after the
    // lock is released.
    auto synced = profiles_.withLock([&](ProfileStore& store, ProfileConfig&) {
        const MacroSyncResult result = kestrova::syncMacroBindings(store, macros_);
        std::unique_ptr<ProfileConfig> shown;
        if (result.selectedTookPart)
            shown = std::make_unique<ProfileConfig>(store.selectedRecord());
        return std::pair(result, std::move(shown));
    });
    // Taking part decides here, not a change: a macro on the selected profile leads to an apply
    // even when its copy was already current.
    if (synced.second) {
        for (std::size_t button = 0; button < kPageButtonCount; ++button)
            refreshButtonText(window_.paintManager(), *synced.second, button, window_.resources(), *layout_);
        requestApply(*target_);
    } else if (synced.first.anyChanged) {
        // Nothing to send, but other profiles changed: they must not be lost.
        profiles_.requestSave();
    }
}

} // namespace kestrova
