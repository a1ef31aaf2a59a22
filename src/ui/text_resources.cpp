#include "ui/text_resources.h"

#include <QDir>

namespace kestrova::ui {

TextResources::TextResources(QString skinFolder) : folder_(std::move(skinFolder)) {}

QString TextResources::pathOf(const QString& file) const
{
    return QDir::isAbsolutePath(file) ? file : QDir(folder_).filePath(file);
}

UiStatus TextResources::loadFallback() const
{
    if (fallbackLoaded_)
        return {};
    fallbackLoaded_ = true;
    // Without an English file there is nothing to fall back on; keys then show as they are.
    LanguageFile file = readLanguageFile(pathOf(QLatin1String(kFallbackLanguageFile)));
    fallback_ = std::move(file.texts);
    return file.status;
}

UiStatus TextResources::loadLanguage(const QString& path)
{
    // English is read once and only when needed: as the language itself (it is then the only
    // file read), or at the first key another language lacks.
    if (path == QLatin1String(kFallbackLanguageFile)) {
        texts_.clear();
        languageFile_ = path;
        return loadFallback();
    }
    LanguageFile file = readLanguageFile(pathOf(path));
    if (!file.status) {
        texts_.clear();
        languageFile_ = QLatin1String(kFallbackLanguageFile);
        return file.status;
    }
    texts_ = std::move(file.texts);
    languageFile_ = path;
    return {};
}

const QString* TextResources::find(std::string_view key) const
{
    if (const auto found = texts_.find(key); found != texts_.end())
        return &found->second;
    if (languageFile_.isEmpty())
        return nullptr; // no language yet: no texts at all
    loadFallback();
    if (const auto found = fallback_.find(key); found != fallback_.end())
        return &found->second;
    return nullptr;
}

QString TextResources::getText(std::string_view key) const
{
    const QString* text = find(key);
    return text ? *text : QString();
}

bool TextResources::hasText(std::string_view key) const { return find(key) != nullptr; }

QString TextResources::displayText(const QString& key) const
{
    const QString* text = find(key.toStdString());
    return text ? *text : key;
}

void TextResources::reloadText() { emit textsReloaded(); }

std::u16string TextResources::text(std::string_view key)
{
    const QString value = getText(key);
    return {reinterpret_cast<const char16_t*>(value.utf16()), static_cast<std::size_t>(value.size())};
}

} // namespace kestrova::ui
