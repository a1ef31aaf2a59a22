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

#include "profiles/app_rules.h"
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

// (ssssb): one application rule of ListRules, AddRule and RemoveRule: the application id, the
// program, the title pattern, the profile and whether its profile was deleted.
struct BusRule {
    QString appId;
    QString executable;
    QString titlePattern;
    QString profile;
    bool broken = false;
};
using BusRules = QList<BusRule>;

// a{sa{sv}} and a{oa{sa{sv}}}: the ObjectManager's answer.
using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

void registerBusTypes();

BusGroups toBus(const std::vector<GroupDelivery>& groups);
// Nothing when a word is not one of ours.
std::optional<std::vector<GroupDelivery>> fromBus(const BusGroups& groups);

// The rules as the three methods answer: the list, the default profile ("" to keep the current
// one) and whether the default's profile was deleted.
QVariantList rulesToBus(const AppRules& rules);
// Nothing when the answer does not hold rules this program could keep.
std::optional<AppRules> rulesFromBus(const QVariantList& arguments);

QDBusArgument& operator<<(QDBusArgument& arg, const BusGroup& g);
const QDBusArgument& operator>>(const QDBusArgument& arg, BusGroup& g);
QDBusArgument& operator<<(QDBusArgument& arg, const BusMacro& m);
const QDBusArgument& operator>>(const QDBusArgument& arg, BusMacro& m);
QDBusArgument& operator<<(QDBusArgument& arg, const BusRule& r);
const QDBusArgument& operator>>(const QDBusArgument& arg, BusRule& r);

} // namespace kestrova::service

Q_DECLARE_METATYPE(kestrova::service::BusGroup)
Q_DECLARE_METATYPE(kestrova::service::BusMacro)
Q_DECLARE_METATYPE(kestrova::service::BusRule)
Q_DECLARE_METATYPE(kestrova::service::InterfaceProperties)
Q_DECLARE_METATYPE(kestrova::service::ManagedObjects)
