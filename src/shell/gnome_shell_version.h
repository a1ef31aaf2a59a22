#pragma once
// The running GNOME Shell's version, which decides the extension to install: org.gnome.Shell's
// ShellVersion property, asked without waiting, or `gnome-shell --version` when the bus did not say.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

namespace kestrova {

// done hears the version, or "" when no GNOME Shell answers; not called once context is gone.
void readGnomeShellVersion(QDBusConnection bus, QObject* context, std::function<void(const QString&)> done);
// Waits up to two seconds; "" when the command is not there or says nothing.
QString gnomeShellVersionFromCommand();

} // namespace kestrova
