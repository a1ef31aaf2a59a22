#pragma once
// The program's icon in the system tray. Clicks reach the owner as message::TrayClicked.

#include <QIcon>
#include <QString>

#include <memory>

class QSystemTrayIcon;

namespace kestrova {
class MessageTarget;
}

namespace kestrova::ui {

class TrayIcon {
public:
    // The owner must outlive the icon.
    explicit TrayIcon(MessageTarget& owner);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Whether the desktop has a tray now (some desktops and plain X servers have none).
    static bool isAvailable();

    // Puts the icon in the tray. Returns whether a tray is there to show it; without one the
    // icon appears if a tray turns up later, and the caller must not rely on it meanwhile.
    bool create(const QIcon& icon, const QString& toolTip);
    void setToolTip(const QString& toolTip);
    // Takes the icon out of the tray (also done when the object goes).
    void remove();
    bool isCreated() const { return created_; }

    QSystemTrayIcon& systemTrayIcon() { return *icon_; }

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool created_ = false;
};

} // namespace kestrova::ui
