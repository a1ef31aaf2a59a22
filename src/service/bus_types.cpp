/*
 * Carries apply results, macros and application rules across D-Bus. The toBus and fromBus
 * functions go through the word forms of the groups, the rules functions build and read a list of
 * three arguments, and the stream operators lay out each structure's fields. Each pair of
 * operators must keep the same field order, because the values carry no field names.
 */
#include "service/bus_types.h"

#include <QDBusMetaType>

namespace kestrova::service {

void registerBusTypes()
{
    // Lists and maps are registered as types of their own beside their elements, since QtDBus
    // finds the marshalling code by type.
    qDBusRegisterMetaType<BusGroup>();
    qDBusRegisterMetaType<BusGroups>();
    qDBusRegisterMetaType<BusMacro>();
    qDBusRegisterMetaType<BusMacros>();
    qDBusRegisterMetaType<BusRule>();
    qDBusRegisterMetaType<BusRules>();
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

// A single unknown group or delivery word makes the whole result empty, as fromWords decides.
std::optional<std::vector<GroupDelivery>> fromBus(const BusGroups& groups)
{
    std::vector<GroupWords> words;
    for (const BusGroup& g : groups)
        words.push_back({g.group.toStdString(), g.button, g.delivery.toStdString(), g.attempted});
    return fromWords(words);
}

QVariantList rulesToBus(const AppRules& rules)
{
    BusRules list;
    for (const AppRule& r : rules.rules())
        list.push_back({QString::fromStdString(r.match.appId), QString::fromStdString(r.match.executable),
                        QString::fromStdString(r.match.titlePattern), QString::fromStdU16String(r.profile), r.broken});
    const DefaultProfile& d = rules.defaultProfile();
    // A missing default profile is sent as an empty string, which rulesFromBus turns back into
    // nullopt.
    return {QVariant::fromValue(list), d.profile ? QString::fromStdU16String(*d.profile) : QString(), d.broken};
}

std::optional<AppRules> rulesFromBus(const QVariantList& arguments)
{
    // A structured value received over the bus arrives as a QDBusArgument still to be unpacked, so
    // any other kind of first argument is refused. Arguments beyond the third are ignored.
    if (arguments.size() < 3 || !arguments[0].canConvert<QDBusArgument>())
        return std::nullopt;
    const auto list = qdbus_cast<BusRules>(arguments[0].value<QDBusArgument>());
    AppRules rules;
    for (const BusRule& r : list) {
        const AppMatch match{r.appId.toStdString(), r.executable.toStdString(), r.titlePattern.toStdString()};
        // A non-empty answer from add counts as a refusal, and one refused rule discards the whole
        // set rather than returning only some of the rules.
        if (!rules.add({match, r.profile.toStdU16String(), r.broken}).empty())
            return std::nullopt;
    }
    const QString profile = arguments[1].toString();
    rules.setDefault({profile.isEmpty() ? std::nullopt : std::optional(profile.toStdU16String()), arguments[2].toBool()});
    return rules;
}

// Writes the fields in the order of the signature (sisb); the reader below must match it.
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

// The first four fields are all strings, so swapping two of them here alone would keep the
// signature (ssssb) and silently put values in the wrong fields on the other side.
QDBusArgument& operator<<(QDBusArgument& arg, const BusRule& r)
{
    arg.beginStructure();
    arg << r.appId << r.executable << r.titlePattern << r.profile << r.broken;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, BusRule& r)
{
    arg.beginStructure();
    arg >> r.appId >> r.executable >> r.titlePattern >> r.profile >> r.broken;
    arg.endStructure();
    return arg;
}

} // namespace kestrova::service
