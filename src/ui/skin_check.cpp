/*
 * Reads the form once as a stream of XML tokens and keeps a stack of the open elements, so that a
 * start tag can be judged by its parent. Counts kept on the stack are settled at different
 * moments: a second layout is refused as it opens, an item's content when the item closes. The
 * first problem found ends the walk and is returned with its line number.
 */
#include "ui/skin_check.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

namespace kestrova::ui {

namespace {

const QStringList kLayoutClasses{QStringLiteral("QHBoxLayout"), QStringLiteral("QVBoxLayout"),
                                 QStringLiteral("QGridLayout"), QStringLiteral("QFormLayout"),
                                 QStringLiteral("QStackedLayout")};

// One open element and what has been seen inside it.
struct Open {
    QString name;
    int layouts = 0; // layout children of a widget
    int contents = 0; // widget, layout or spacer children of an item
};

QString where(const QXmlStreamReader& xml, const QString& problem)
{
    return QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(problem);
}

} // namespace

QString skinStructureProblem(const QByteArray& data)
{
    QXmlStreamReader xml(data);
    std::vector<Open> stack;
    int topWidgets = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!stack.empty()) {
                // Copied before the pop, after which back() is the parent of the element just
                // closed.
                const Open closed = stack.back();
                stack.pop_back();
                // Only items of a layout are held to this; an item under a widget, such as a combo
                // box entry, may hold no widget at all. None and two are both refused.
                if (closed.name == QLatin1String("item") && closed.contents != 1 && !stack.empty() &&
                    stack.back().name == QLatin1String("layout"))
                    return where(xml, QStringLiteral("a layout item holds no widget, layout or spacer"));
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        const QString parent = stack.empty() ? QString() : stack.back().name;
        if (stack.empty() && name != QLatin1String("ui"))
            return where(xml, QStringLiteral("the form does not start with <ui>"));
        if (name == QLatin1String("widget")) {
            if (xml.attributes().value(QLatin1String("class")).isEmpty())
                return where(xml, QStringLiteral("a widget without a class"));
            if (parent == QLatin1String("ui"))
                ++topWidgets;
            else if (parent != QLatin1String("widget") && parent != QLatin1String("item"))
                return where(xml, QStringLiteral("a widget inside <%1>").arg(parent));
        } else if (name == QLatin1String("layout")) {
            if (!kLayoutClasses.contains(xml.attributes().value(QLatin1String("class")).toString()))
                return where(xml, QStringLiteral("a layout without a known layout class"));
            if (parent == QLatin1String("widget")) {
                // Only a layout directly under the widget counts here; one nested in an item has
                // the item as its parent.
                if (++stack.back().layouts > 1)
                    return where(xml, QStringLiteral("a widget with more than one layout"));
            } else if (parent != QLatin1String("item")) {
                return where(xml, QStringLiteral("a layout inside <%1>").arg(parent.isEmpty() ? QStringLiteral("nothing") : parent));
            }
        } else if (name == QLatin1String("item") && parent == QLatin1String("layout")) {
            // fine: its content is counted below
        } else if (name == QLatin1String("spacer") && parent != QLatin1String("item")) {
            return where(xml, QStringLiteral("a spacer outside a layout item"));
        }
        // Counted before the push, while back() is still the item.
        if ((name == QLatin1String("widget") || name == QLatin1String("layout") || name == QLatin1String("spacer")) &&
            parent == QLatin1String("item"))
            ++stack.back().contents;
        // Elements without a rule of their own are pushed too, so that an end tag pops its own
        // start tag.
        stack.push_back({name});
    }
    // A syntax error also ends the loop, so it is reported before the widget count, which may then
    // be incomplete.
    if (xml.hasError())
        return QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    if (topWidgets != 1)
        return QStringLiteral("the form holds %1 top-level widgets, not one").arg(topWidgets);
    return {};
}

} // namespace kestrova::ui
