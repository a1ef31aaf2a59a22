/*
 * Decides which hidden widgets of a skin can be left out of the first build, and later cuts one of
 * them out as a form of its own. The decision is a search through the text; the cutting is a full
 * XML parse, done only when a part is taken. LaterParts holds the skin's text between the two and
 * lets it go once no name is left.
 */
#include "ui/skin_parts.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cctype>
#include <memory>

namespace kestrova::ui {

namespace {

QByteArray nameAttribute(const QString& name) { return "name=\"" + name.toUtf8() + '"'; }

bool startsAt(const QByteArray& text, qsizetype at, const char* what)
{
    // The range is tested first because sliced() requires it; a failed search that gives -1 simply
    // answers false.
    return at >= 0 && at <= text.size() && QByteArrayView(text).sliced(at).startsWith(QByteArrayView(what));
}

qsizetype skipSpace(const QByteArray& text, qsizetype at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// The widget's start tag is the only one with its name, and its own properties, which Designer
// writes before anything else inside it, make it invisible.
bool hiddenInSkin(const QByteArray& skin, const QString& name)
{
    // Whatever this search cannot settle answers false, and the widget is then built with the
    // rest.
    const QByteArray attribute = nameAttribute(name);
    const qsizetype at = skin.indexOf(attribute);
    if (at < 0 || skin.indexOf(attribute, at + 1) >= 0)
        return false;
    // The nearest '<' before the attribute opens the tag that holds it, so a layout or a property
    // of that name is turned down.
    if (!startsAt(skin, skin.lastIndexOf('<', at), "<widget "))
        return false;
    qsizetype pos = skin.indexOf('>', at);
    // A self-closed tag has no properties that could hide it.
    if (pos < 0 || skin[pos - 1] == '/')
        return false;
    // Steps from one leading property to the next and stops at the first other element, so a
    // "visible" that belongs to a child is not read as the widget's own.
    for (pos = skipSpace(skin, pos + 1); startsAt(skin, pos, "<property "); pos = skipSpace(skin, pos)) {
        const qsizetype end = skin.indexOf("</property>", pos);
        if (end < 0)
            return false;
        if (startsAt(skin, pos, "<property name=\"visible\"")) {
            // The value must lie before this property's end; otherwise a false from a later
            // property would count.
            const qsizetype value = skin.indexOf("<bool>false</bool>", pos);
            return value >= 0 && value < end;
        }
        // sizeof includes the closing zero, so 12 - 1 steps over the tag's 11 characters.
        pos = end + qsizetype(sizeof("</property>") - 1);
    }
    return false;
}

// The writer points at part.form, so part is declared first, and the whole must stay at one
// address while writing; readSkinPart() keeps it on the heap.
struct PartWriter {
    SkinPart part;
    QXmlStreamWriter writer{&part.form};
};

} // namespace

LaterParts::LaterParts(QByteArray skin, const QStringList& names) : skin_(std::move(skin))
{
    for (const QString& name : names)
        if (hiddenInSkin(skin_, name))
            names_.append(name);
    if (names_.isEmpty())
        skin_.clear();
}

bool LaterParts::inSkin(const QString& name) const { return skin_.contains(nameAttribute(name)); }

std::optional<SkinPart> LaterParts::take(const QString& name)
{
    if (!names_.contains(name))
        return std::nullopt;
    std::optional<SkinPart> part = readSkinPart(skin_, name);
    // Removed even when the read failed, so a part is not offered twice. Names inside a part go
    // with it, as its form contains them.
    names_.removeAll(name);
    if (part)
        for (const QString& inner : part->controls)
            names_.removeAll(inner);
    if (names_.isEmpty())
        skin_.clear();
    return part;
}

std::optional<SkinPart> readSkinPart(const QByteArray& skin, const QString& name)
{
    QXmlStreamReader xml(skin);
    std::unique_ptr<PartWriter> found;
    // With <ui> at depth 1 and its widget at 2, a part that starts at depth 5 is copied until the
    // end tag met at depth 5; deeper end tags do not close it.
    int depth = 0;              // elements open
    int partDepth = 0;          // of the part's widget while it is read, else 0
    bool customWidgets = false; // the form's custom widgets, which the part needs too
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const bool widget = xml.name() == QLatin1String("widget");
            const QString widgetName = widget ? xml.attributes().value(QLatin1String("name")).toString() : QString();
            if (partDepth != 0 && widget) {
                found->part.controls.append(widgetName);
            } else if (!found && widget && widgetName == name) {
                found = std::make_unique<PartWriter>();
                found->part.name = name;
                found->part.controls.append(name);
                found->writer.writeStartDocument();
                found->writer.writeStartElement(QStringLiteral("ui"));
                found->writer.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
                partDepth = depth;
            }
            if (depth == 2 && xml.name() == QLatin1String("customwidgets"))
                customWidgets = true;
        }
        // Runs after the start tag has set partDepth and before the end tag clears it, so the
        // widget's own two tags are copied as well.
        if (found && (partDepth != 0 || customWidgets))
            found->writer.writeCurrentToken(xml);
        if (xml.isEndElement()) {
            if (depth == partDepth)
                partDepth = 0;
            if (depth == 2)
                customWidgets = false;
            --depth;
        }
    }
    // The walk goes on to the end of the skin after the part is read, so an error behind it also
    // gives nothing.
    if (xml.hasError() || !found)
        return std::nullopt;
    // Closes the <ui> opened by hand when the part was found.
    found->writer.writeEndElement();
    found->writer.writeEndDocument();
    return std::move(found->part);
}

} // namespace kestrova::ui
