// The session service's figures: the round trip of a property read and of a full Apply over the
// bus (inside the program a property is a copy of values it holds, and a full apply over the
// cable takes the five reports' 300 ms pauses, which kestrova_bench_runtime measures against
// their sum); and the resident memory of `kestrova --background` 2 s after its start beside the
// windowed program's (both offscreen, against the virtual mouse's cable).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/private_bus.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using kestrova::test::ChildProcess;

long residentKb(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Resident memory 2 s after the start (the benchmark sleeps; tests never do).
long residentAfterStart(const std::vector<std::string>& args)
{
    ChildProcess program(KESTROVA_PROGRAM_PATH, args);
    std::this_thread::sleep_for(2s);
    const long kb = residentKb(program.pid());
    program.signal(SIGTERM);
    program.waitForExit(20s);
    return kb;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    kestrova::test::TempDir dir;
    kestrova::test::PrivateBus bus;
    ::setenv("KESTROVA_DATA_DIR", (dir / "Data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication app(argc, argv);

    const long background = residentAfterStart({"--background", "--simulate=cable"});
    const long windowed = residentAfterStart({"--simulate=cable"});

    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--background", "--simulate=cable"});
    if (!bus.waitForOwner("org.kestrova.Kestrova1")) {
        std::fprintf(stderr, "the program did not take its name\n");
        return 1;
    }
    QDBusConnection client = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "bench");
    auto call = [&](const char* interface, const char* member, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall("org.kestrova.Kestrova1", "/org/kestrova/Kestrova1/mouse0",
                                                        interface, member);
        m.setArguments(args);
        QElapsedTimer timer;
        timer.start();
        const QDBusMessage reply = client.call(m, QDBus::Block, 60000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            std::fprintf(stderr, "%s: %s\n", member, qPrintable(reply.errorMessage()));
        return static_cast<double>(timer.nsecsElapsed());
    };
    // The mouse's cable opens a second after it is seen.
    std::this_thread::sleep_for(2s);
    std::vector<double> reads;
    for (int i = 0; i < 2000; ++i)
        reads.push_back(call("org.freedesktop.DBus.Properties", "Get",
                             {QStringLiteral("org.kestrova.Kestrova1"), QStringLiteral("BatteryLevel")}));
    std::vector<double> applies;
    for (int i = 0; i < 5; ++i)
        applies.push_back(call("org.kestrova.Kestrova1", "Apply", {}));
    program.signal(SIGTERM);
    program.waitForExit(20s);

    std::printf("property read over D-Bus: median %.0f us\n", median(reads) / 1e3);
    std::printf("full Apply over D-Bus (cable, five reports with their 300 ms pauses): median %.1f ms\n",
                median(applies) / 1e6);
    std::printf("resident memory 2 s after start: --background %ld kB, windowed %ld kB (%.2fx)\n", background, windowed,
                windowed > 0 ? static_cast<double>(background) / static_cast<double>(windowed) : 0.0);
    return 0;
}
