/*
 * Reads a language file into a map of texts by key, in one forward pass over the XML. Failures
 * come back in the result's status, with no texts beside them.
 */
#include "ui/language_file.h"

#include "ui/skin_file.h"

#include <QXmlStreamReader>

namespace kestrova::ui {

namespace {

UiStatus fail(const QString& path, const QString& reason)
{
    return UiStatus::failure(QStringLiteral("Language file %1: %2").arg(path, reason));
}

} // namespace

LanguageFile readLanguageFile(const QString& path)
{
    LanguageFile result;
    QString error;
    const std::optional<QByteArray> bytes = readSkinFile(path, &error);
    if (!bytes) {
        result.status = fail(path, error);
        return result;
    }
    QXmlStreamReader xml(*bytes);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Language")) {
        result.status = fail(path, xml.hasError() ? xml.errorString()
                                                  : QStringLiteral("the root element is not <Language>"));
        return result;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Text")) {
            xml.skipCurrentElement();
            continue;
        }
        // Copied out first, because readElementText moves the reader on to the element's end tag.
        const std::string key = xml.attributes().value(QLatin1String("key")).toString().toStdString();
        QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        // emplace leaves an existing entry alone, so a key given three times is listed twice here.
        // An empty key is dropped silently.
        if (!key.empty() && !result.texts.emplace(key, std::move(text)).second)
            result.repeatedKeys.push_back(key);
    }
    // The loop also ends on malformed XML, so it takes this check to tell an error from the end of
    // the root.
    if (xml.hasError()) {
        result.status = fail(path, QStringLiteral("line %1, column %2: %3")
                                       .arg(xml.lineNumber())
                                       .arg(xml.columnNumber())
                                       .arg(xml.errorString()));
        result.texts.clear();
        result.repeatedKeys.clear();
    }
    return result;
}

} // namespace kestrova::ui
