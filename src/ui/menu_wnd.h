#pragma once
// Pop-up menus built from a menu skin of the skin folder ("traymenu.xml"). The item the user
// chooses reaches the owner window as message::MenuChosen.
// The format, UTF-8 XML:
//
//   <Menu>
//     <Item name="configuration" textkey="configuration_text"/>
//     <Separator/>
//     <Menu textkey="media_keys_text">             a submenu
//       <Item name="ms_5_play_pause" textkey="play_pause_text" icon="skins/play.png"/>
//     </Menu>
//     <Item name="exit" text="Exit" visible="false" enabled="false"/>
//   </Menu>
//
// text is shown as written, textkey is looked up in the current language; icon is relative to
// the skin folder; visible and enabled default to true.

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

#include "common/messages.h"
#include "ui/ui_status.h"

class QMenu;
class QWidget;

namespace kestrova::ui {

class ResourceManager;
class WindowImplBase;

class MenuWnd {
public:
    // The owner must outlive the menu; the chosen item is posted to it.
    explicit MenuWnd(WindowImplBase& owner);
    // A menu of no window (the tray's while the program has none): chosen hears the item the
    // user picked, window gives the window the menu opens over, if there is one now.
    MenuWnd(ResourceManager& resources, std::function<void(message::MenuChosen)> chosen, std::function<QWidget*()> window);
    ~MenuWnd();
    MenuWnd(const MenuWnd&) = delete;
    MenuWnd& operator=(const MenuWnd&) = delete;

    // Builds the menu; a missing or broken file gives the failure and an empty menu.
    UiStatus load(const QString& menuFile);
    // Opens the menu with its top-left corner at point (screen coordinates); the menu keeps
    // itself on the screen.
    void popup(QPoint topLeft);
    bool isOpen() const;
    void close();

    // Items (not separators or submenus' contents) the user can see at the top level.
    int visibleItemCount() const;
    QMenu* menu() const { return menu_.get(); }

private:
    ResourceManager& resources_;
    std::function<void(message::MenuChosen)> chosen_;
    std::function<QWidget*()> window_;
    std::unique_ptr<QMenu> menu_;
};

} // namespace kestrova::ui
