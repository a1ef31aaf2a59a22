#pragma once
// The program's public D-Bus method for the window in front, for desktops whose compositor
// tells no other client (the KWin script and the GNOME Shell extension call it) and for anybody
// else's script:
//
//   bus name  org.kestrova.Kestrova1
//   object    /org/kestrova/Kestrova1/Focus
//   interface org.kestrova.Kestrova1.Focus
//   method    FocusChanged(s app_id, s executable, s title)
//
// An id with control characters or over its length is refused with
// org.kestrova.Kestrova1.Error.InvalidArgument; a long title is cut.

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "profiles/focus_source.h"

namespace kestrova {

inline constexpr char kFocusServiceName[] = "org.kestrova.Kestrova1";
inline constexpr char kFocusObjectPath[] = "/org/kestrova/Kestrova1/Focus";
inline constexpr char kFocusInterface[] = "org.kestrova.Kestrova1.Focus";
inline constexpr char kInvalidArgumentError[] = "org.kestrova.Kestrova1.Error.InvalidArgument";

class FocusService final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kestrova.Kestrova1.Focus")
public:
    explicit FocusService(std::function<void(const FocusedWindow&)> reported);

    // Registers the object (and the bus name, when nobody has it) on bus; false with why in
    // error when the object cannot be registered.
    bool registerOn(QDBusConnection bus, QString& error);
    void unregister();
    int calls() const { return calls_; }

public slots:
    Q_SCRIPTABLE void FocusChanged(const QString& app_id, const QString& executable, const QString& title);

private:
    std::function<void(const FocusedWindow&)> reported_;
    std::optional<QDBusConnection> bus_;
    int calls_ = 0;
};

} // namespace kestrova
