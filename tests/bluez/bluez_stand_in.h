#pragma once
// A BlueZ stand-in for the Bluetooth adapter's tests: a private bus (dbus-daemon) and
// python3-dbusmock's bluez5 template on it, with the mouse's GATT objects added through the
// mock's AddObject as BlueZ exports them. DBUS_SYSTEM_BUS_ADDRESS points at the private bus
// while the stand-in lives, so that the adapter (and a kestrova-ctl started meanwhile) use it.
// Both processes end with the stand-in, or with the test program if it dies first.

#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <string>

#include "bluez/private_system_bus.h"

namespace kestrova::test {

// Why the stand-in cannot run here; nothing when it can.
std::optional<std::string> bluezStandInMissing();

inline const QString kMouseAddress = QStringLiteral("D4:F1:A8:C2:B3:E0");
inline const QString kMouseModalias = QStringLiteral("usb:v045Ep0403d0001");
inline const QString kWriteUuid = QStringLiteral("0000fee3-0000-1000-8000-00805f9b34fb");
inline const QString kNotifyUuid = QStringLiteral("0000fee4-0000-1000-8000-00805f9b34fb");

// The object paths of one device with the mouse's vendor service.
struct MouseObjects {
    QString device;
    QString service;
    QString write;  // 0xFEE3
    QString notify; // 0xFEE4
};

class BluezStandIn {
public:
    // withBluez false: the bus only, no Bluetooth service on it.
    explicit BluezStandIn(bool withBluez = true);
    ~BluezStandIn();
    BluezStandIn(const BluezStandIn&) = delete;
    BluezStandIn& operator=(const BluezStandIn&) = delete;

    // Empty when the stand-in could not be started; error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const QString& address() const { return bus_.address(); }
    QDBusConnection& bus() { return bus_.bus(); }

    // Back to the template's start: no adapter, no devices.
    void reset();
    void addAdapter(const QString& name = QStringLiteral("hci0"));
    // A device with the vendor service: 0xFEE3 with writeFlags, 0xFEE4 with notifyFlags.
    MouseObjects addDevice(const QString& address, const QString& modalias, bool connected,
                           const QStringList& writeFlags = {QStringLiteral("write"), QStringLiteral("write-without-response")},
                           const QStringList& notifyFlags = {QStringLiteral("read"), QStringLiteral("notify")},
                           const QString& adapter = QStringLiteral("hci0"));
    // Changes properties and announces them with PropertiesChanged, as BlueZ does.
    void setProperties(const QString& path, const QString& interface, const QVariantMap& properties);
    void setConnected(const QString& device, bool connected);
    void notify(const QString& characteristic, const QByteArray& value);
    // Unpairs: the adapter removes the device and its objects go.
    void removeDevice(const QString& device);
    // The adapter offers org.bluez.BatteryProviderManager1, as BlueZ with its experimental
    // features does.
    void offerBatteryProviderManager();
    // The Bluetooth service leaves the bus, as when it is stopped.
    void stopBluez();

private:
    QString call(const QString& path, const QString& interface, const QString& method, const QVariantList& args);

    PrivateSystemBus bus_;
    std::string error_;
};

} // namespace kestrova::test
