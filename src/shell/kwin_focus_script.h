#pragma once
// The KWin script that reports the window in front, loaded into KWin through its D-Bus
// scripting service (org.kde.KWin /Scripting: loadScript, then run on the script's object) and
// unloaded when the program stops following the focus. Every call is asynchronous and bounded,
// so a KWin that is missing, slow or answers with an error never holds up the window.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

namespace kestrova {

inline constexpr char kKWinScriptName[] = "kestrova-focus";

class KWinFocusScript final : public QObject {
    Q_OBJECT
public:
    // done(true, "") once the script runs; done(false, why) otherwise.
    using Done = std::function<void(bool running, const QString& why)>;
    KWinFocusScript(QDBusConnection bus, QString scriptFile);

    void load(Done done);
    // Unloads the script when it was loaded.
    void unload();

private:
    void run(int id, Done done);

    QDBusConnection bus_;
    QString scriptFile_;
    bool loaded_ = false;
};

} // namespace kestrova
