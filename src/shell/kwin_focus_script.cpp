#include "shell/kwin_focus_script.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace kestrova {

namespace {

const QString kService = QStringLiteral("org.kde.KWin");
const QString kScripting = QStringLiteral("org.kde.kwin.Scripting");
const QString kScript = QStringLiteral("org.kde.kwin.Script");
constexpr int kCallTimeoutMs = 3000;

// Calls method and hands the reply to then once it comes (or the call fails or times out).
void callThen(QDBusConnection& bus, QObject* owner, const QDBusMessage& call,
              std::function<void(const QDBusMessage& reply)> then)
{
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then(watcher->reply());
    });
}

QDBusMessage scriptingCall(const QString& method, const QVariantList& args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, QStringLiteral("/Scripting"), kScripting, method);
    m.setArguments(args);
    return m;
}

} // namespace

KWinFocusScript::KWinFocusScript(QDBusConnection bus, QString scriptFile) : bus_(std::move(bus)), scriptFile_(std::move(scriptFile)) {}

void KWinFocusScript::load(Done done)
{
    // A script of an earlier run (one that ended without unloading) is replaced.
    callThen(bus_, this, scriptingCall(QStringLiteral("unloadScript"), {QLatin1String(kKWinScriptName)}),
             [this, done = std::move(done)](const QDBusMessage&) mutable {
                 callThen(bus_, this,
                          scriptingCall(QStringLiteral("loadScript"), {scriptFile_, QLatin1String(kKWinScriptName)}),
                          [this, done = std::move(done)](const QDBusMessage& reply) mutable {
                              if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                                  done(false, QStringLiteral("KWin did not load the script: %1").arg(reply.errorMessage()));
                                  return;
                              }
                              const int id = reply.arguments().constFirst().toInt();
                              if (id < 0) {
                                  done(false, QStringLiteral("KWin refused the script %1").arg(scriptFile_));
                                  return;
                              }
                              loaded_ = true;
                              run(id, std::move(done));
                          });
             });
}

void KWinFocusScript::run(int id, Done done)
{
    // Plasma 6 (and late Plasma 5) name the script's object /Scripting/ScriptN, earlier Plasma 5
    // /N.
    const QString path = QStringLiteral("/Scripting/Script%1").arg(id);
    callThen(bus_, this, QDBusMessage::createMethodCall(kService, path, kScript, QStringLiteral("run")),
             [this, id, done = std::move(done)](const QDBusMessage& reply) mutable {
                 if (reply.type() == QDBusMessage::ReplyMessage) {
                     done(true, {});
                     return;
                 }
                 callThen(bus_, this,
                          QDBusMessage::createMethodCall(kService, QStringLiteral("/%1").arg(id), kScript, QStringLiteral("run")),
                          [done = std::move(done)](const QDBusMessage& second) {
                              if (second.type() == QDBusMessage::ReplyMessage)
                                  done(true, {});
                              else
                                  done(false, QStringLiteral("KWin did not run the script: %1").arg(second.errorMessage()));
                          });
             });
}

void KWinFocusScript::unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    bus_.asyncCall(scriptingCall(QStringLiteral("unloadScript"), {QLatin1String(kKWinScriptName)}), kCallTimeoutMs);
}

} // namespace kestrova
