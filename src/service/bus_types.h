#pragma once
// The structured values the service's messages carry, as QtDBus marshals them. Both the service
// and its clients call registerBusTypes() before they send or read any of them.

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <vector>

#include "service/apply_result_words.h"

namespace kestrova::service {

// (sisb): one group of an apply's result.
struct BusGroup {
    QString group;
    int button = -1;
    QString delivery;
    bool attempted = true;
};
using BusGroups = QList<BusGroup>;

// (suu): one macro of ListMacros.
struct BusMacro {
    QString name;
    uint actionCount = 0;
    uint size = 0;
};
using BusMacros = QList<BusMacro>;

// a{sa{sv}} and a{oa{sa{sv}}}: the ObjectManager's answer.
using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

void registerBusTypes();

BusGroups toBus(const std::vector<GroupDelivery>& groups);
// Nothing when a word is not one of ours.
std::optional<std::vector<GroupDelivery>> fromBus(const BusGroups& groups);

QDBusArgument& operator<<(QDBusArgument& arg, const BusGroup& g);
const QDBusArgument& operator>>(const QDBusArgument& arg, BusGroup& g);
QDBusArgument& operator<<(QDBusArgument& arg, const BusMacro& m);
const QDBusArgument& operator>>(const QDBusArgument& arg, BusMacro& m);

} // namespace kestrova::service

Q_DECLARE_METATYPE(kestrova::service::BusGroup)
Q_DECLARE_METATYPE(kestrova::service::BusMacro)
Q_DECLARE_METATYPE(kestrova::service::InterfaceProperties)
Q_DECLARE_METATYPE(kestrova::service::ManagedObjects)
