#include "service/bus_types.h"

#include <QDBusMetaType>

namespace kestrova::service {

void registerBusTypes()
{
    qDBusRegisterMetaType<BusGroup>();
    qDBusRegisterMetaType<BusGroups>();
    qDBusRegisterMetaType<BusMacro>();
    qDBusRegisterMetaType<BusMacros>();
    qDBusRegisterMetaType<InterfaceProperties>();
    qDBusRegisterMetaType<ManagedObjects>();
}

BusGroups toBus(const std::vector<GroupDelivery>& groups)
{
    BusGroups out;
    for (const GroupWords& w : toWords(groups))
        out.push_back({QString::fromStdString(w.group), w.button, QString::fromStdString(w.delivery), w.attempted});
    return out;
}

std::optional<std::vector<GroupDelivery>> fromBus(const BusGroups& groups)
{
    std::vector<GroupWords> words;
    for (const BusGroup& g : groups)
        words.push_back({g.group.toStdString(), g.button, g.delivery.toStdString(), g.attempted});
    return fromWords(words);
}

QDBusArgument& operator<<(QDBusArgument& arg, const BusGroup& g)
{
    arg.beginStructure();
    arg << g.group << g.button << g.delivery << g.attempted;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, BusGroup& g)
{
    arg.beginStructure();
    arg >> g.group >> g.button >> g.delivery >> g.attempted;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const BusMacro& m)
{
    arg.beginStructure();
    arg << m.name << m.actionCount << m.size;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, BusMacro& m)
{
    arg.beginStructure();
    arg >> m.name >> m.actionCount >> m.size;
    arg.endStructure();
    return arg;
}

} // namespace kestrova::service
