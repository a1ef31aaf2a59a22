#pragma once
// The virtual mouse behind the BlueZ stand-in: what the program writes to the mouse's 0xFEE3
// characteristic reaches the virtual mouse, and what the virtual mouse sends comes back as a
// value change of 0xFEE4, as over a real link. Every mock method called on the bus is logged
// in order. The bus calls are taken on a thread of its own, so that the test thread may wait
// for a kestrova-ctl run meanwhile.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "bluez_stand_in.h"
#include "sim/virtual_mouse.h"

namespace kestrova::test {

struct BusCall {
    QString path;
    QString method;
    QByteArray value;  // WriteValue's bytes
    QString writeType; // WriteValue's "type" option
};

class MethodCallReceiver final : public QObject {
    Q_OBJECT
public:
    std::function<void(const QDBusMessage&)> onCall;
public slots:
    void methodCalled(const QDBusMessage& m) { onCall(m); }
};

class MouseOnBus final : private MouseObserver {
public:
    MouseOnBus(BluezStandIn& standIn, MouseObjects objects);
    ~MouseOnBus() override;
    MouseOnBus(const MouseOnBus&) = delete;
    MouseOnBus& operator=(const MouseOnBus&) = delete;

    std::vector<BusCall> calls() const;
    // The calls of one method on one object, in order.
    std::vector<BusCall> calls(const QString& path, const QString& method) const;
    // Waits until done() holds for the calls so far; false when the time ran out first.
    bool waitFor(const std::function<bool(const std::vector<BusCall>&)>& done, std::chrono::milliseconds limit);
    // The mock announces a call after it answered it: waits until `count` calls of the method on
    // the object have been seen.
    bool waitForCalls(const QString& path, const QString& method, std::size_t count,
                      std::chrono::milliseconds limit = std::chrono::seconds(5));
    void clear();

    VirtualClock clock;
    VirtualMouse mouse{clock};

private:
    void called(const QDBusMessage& m);
    void bluetoothNotification(const std::vector<std::uint8_t>& value) override;

    BluezStandIn& standIn_;
    MouseObjects objects_;
    QThread thread_;
    MethodCallReceiver receiver_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<BusCall> calls_;
};

} // namespace kestrova::test
