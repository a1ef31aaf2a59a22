#pragma once
// The mouse's battery for the desktop's own power panel: while the mouse is connected over
// Bluetooth, a battery provider for its device is registered with BlueZ's
// org.bluez.BatteryProviderManager1 on the mouse's adapter, and BlueZ shows the level as the
// device's org.bluez.Battery1 (which UPower reads). BlueZ builds without experimental features
// do not offer the manager: then nothing is registered and the log hears of it once.
//
// The bus is the one DBUS_SYSTEM_BUS_ADDRESS names, else the system bus. UI thread only; no
// call waits on the bus (BlueZ asks for the provider's objects while it registers it).

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>
#include <optional>

namespace kestrova {

class BluezBatteryProvider final : public QDBusVirtualObject {
    Q_OBJECT
public:
    // The provider's objects: the provider at kProviderPath, the mouse's battery below it.
    static constexpr const char* kProviderPath = "/org/kestrova/Kestrova1/battery";
    static constexpr const char* kBatteryPath = "/org/kestrova/Kestrova1/battery/mouse";

    using Log = std::function<void(const QString& line)>;
    explicit BluezBatteryProvider(Log log);
    ~BluezBatteryProvider() override;

    // The level the mouse reports over Bluetooth; none while it is not connected that way (or
    // the level is unknown, as while charging).
    void setLevel(std::optional<int> level);

    // What the provider has done: the device it speaks for once registered.
    bool registered() const { return registered_; }
    // A call to BlueZ is under way.
    bool busy() const { return pending_; }
    const QString& devicePath() const { return device_; }
    // The provider's own connection (for tests: its unique name is where BlueZ finds it).
    QDBusConnection& connection() { return bus_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void findMouseAndRegister();
    void registerOn(const QString& adapter, const QString& device);
    void unregister();
    QVariantMap batteryProperties() const;
    void announceLevel();

    Log log_;
    QDBusConnection bus_;
    std::optional<int> level_;
    bool pending_ = false;
    bool registered_ = false;
    bool exported_ = false;
    bool toldUnavailable_ = false;
    QString adapter_;
    QString device_;
};

} // namespace kestrova
