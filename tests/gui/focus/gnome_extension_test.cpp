// The GNOME Shell extension that is installed: the one the running shell loads, by the version
// org.gnome.Shell gives (a GNOME Shell stand-in on a private bus), copied in place of an earlier
// one; and the versions each extension's metadata names agree with the choice.

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <fstream>

#include "../shell_windows/notification_stand_in.h"
#include "shell/focus_source_choice.h"
#include "shell/gnome_extension_install.h"
#include "shell/gnome_shell_version.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

namespace fs = std::filesystem;

// Installs the extension for a row of shell versions into one temporary folder and looks at the
// files left there, holds each metadata.json against the version constants, and reads the version
// from a dbusmock shell on a private bus. The install cases build on one another, so their order
// is part of the test. The expected ranges are computed from the constants, so moving a constant
// fails the test until the metadata follows.
const fs::path kHelpers = fs::path(KESTROVA_SOURCE_DIR) / "packaging" / "desktop";

// A file that cannot be opened reads as an empty string, so the state before the first install
// needs no case of its own.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GnomeExtension, EachShellGetsTheFormItLoadsInPlaceOfTheOneBefore)
{
    struct Case {
        const char* version;
        const char* marker; // in the extension.js installed; nullptr: none is
    };
    // The order gives both changes of form: 43.4 to 46.1 puts the module form over the older one,
    // and 44.0 goes back. The second entry has words before its number, so the number has to be
    // found within the text.
    const Case cases[] = {
        {"43.4", "function init()"},
        {"GNOME Shell 46.1", "export default class"},
        {"44.0", "function init()"}, // back again: no file of the module form stays
        {"41.0", nullptr},
        {"", nullptr},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const fs::path installed = dir / kGnomeExtensionUuid;
        // Needed for the refusals: at 41.0 it is the script that 44.0 installed, which has to be
        // there unchanged afterwards.
        const std::string before = fileText(installed / "extension.js");
        const GnomeExtensionInstall result = installGnomeExtension(kHelpers, c.version, dir.path());
        EXPECT_EQ(result.done, c.marker != nullptr) << result.error;
        if (!c.marker) {
            EXPECT_FALSE(result.error.empty());
            EXPECT_EQ(fileText(installed / "extension.js"), before) << "a refusal leaves what was there";
            continue;
        }
        EXPECT_NE(fileText(installed / "extension.js").find(c.marker), std::string::npos);
        EXPECT_NE(fileText(installed / "metadata.json").find(std::string("\"uuid\": \"") + kGnomeExtensionUuid + "\""),
                  std::string::npos);
        // The reads above would not notice a third file left by the previous form; counting the
        // entries does.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(installed))
            ++files;
        EXPECT_EQ(files, 2u);
    }
}

TEST(GnomeExtension, EachMetadataNamesTheShellsItIsChosenFor)
{
    // Both ends are included and the ranges meet: the older form stops at kFirstModuleGnomeShell -
    // 1, so no version falls to both forms or between them.
    const std::pair<const char*, std::pair<int, int>> forms[] = {
        {"42", {kOldestGnomeShell, kFirstModuleGnomeShell - 1}},
        {"45", {kFirstModuleGnomeShell, kNewestNamedGnomeShell}},
    };
    for (const auto& [folder, range] : forms) {
        SCOPED_TRACE(folder);
        QFile file(QString::fromStdString((kHelpers / "gnome-shell" / folder / kGnomeExtensionUuid / "metadata.json").string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject metadata = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(metadata.value(QLatin1String("uuid")).toString(), QLatin1String(kGnomeExtensionUuid));
        QStringList named;
        for (const QJsonValue& v : metadata.value(QLatin1String("shell-version")).toArray())
            named << v.toString();
        // Compared as a whole list, so a version that is missing, doubled or out of ascending
        // order fails.
        QStringList expected;
        for (int version = range.first; version <= range.second; ++version)
            expected << QString::number(version);
        EXPECT_EQ(named, expected);
        // The other direction: each version the metadata names must also lead the installer's
        // choice to this same folder.
        for (const QString& version : named)
            EXPECT_EQ(gnomeExtensionFor(version.toStdString()).folder, folder) << version.toStdString();
    }
}

// Waits for the callback and returns what it gave. The optional keeps an empty version, which is a
// valid answer, apart from no answer at all; context and version are locals that have to live
// until the wait is over.
QString versionOn(QDBusConnection bus)
{
    std::optional<QString> version;
    QObject context;
    readGnomeShellVersion(bus, &context, [&](const QString& v) { version = v; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return version.has_value(); }, 10000));
    return version.value_or(QStringLiteral("no answer"));
}

TEST(GnomeExtension, TheShellsVersionComesFromOrgGnomeShell)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    // A missing shell must still bring the callback, since a caller waiting for the version would
    // otherwise wait for good.
    EXPECT_EQ(versionOn(program), QString()) << "no GNOME Shell on the bus";

    // Changed only around the start of the child, and put back before the next assertion can end
    // the test.
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8().constData(), 1);
    ChildProcess shell("/usr/bin/python3", {"-m", "dbusmock", "org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell"});
    ::setenv("DBUS_SESSION_BUS_ADDRESS", previous.constData(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.interface()->isServiceRegistered(QStringLiteral("org.gnome.Shell")).value(); }, 20000));
    QDBusMessage add = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                                      QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddProperty"));
    // AddProperty takes its value as a variant, hence the QDBusVariant; a plain string would give
    // the call another signature.
    add << QStringLiteral("org.gnome.Shell") << QStringLiteral("ShellVersion")
        << QVariant::fromValue(QDBusVariant(QStringLiteral("46.2")));
    ASSERT_EQ(program.call(add).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(versionOn(program), QStringLiteral("46.2"));
}

} // namespace
} // namespace kestrova::test
