#include "ui/resource_manager.h"

namespace kestrova::ui {

ResourceManager::ResourceManager(QString skinFolder) : skins_(std::move(skinFolder)) {}

UiStatus ResourceManager::loadLanguage(const QString& path)
{
    LanguageFile file = readLanguageFile(skins_.absolutePath(path));
    if (!file.status)
        return file.status;
    texts_ = std::move(file.texts);
    languageFile_ = path;
    return {};
}

QString ResourceManager::getText(std::string_view key) const
{
    const auto found = texts_.find(key);
    return found == texts_.end() ? QString() : found->second;
}

bool ResourceManager::hasText(std::string_view key) const { return texts_.find(key) != texts_.end(); }

QString ResourceManager::displayText(const QString& key) const
{
    const auto found = texts_.find(key.toStdString());
    return found == texts_.end() ? key : found->second;
}

void ResourceManager::reloadText() { emit textsReloaded(); }

std::u16string ResourceManager::text(std::string_view key)
{
    const QString value = getText(key);
    return {reinterpret_cast<const char16_t*>(value.utf16()), static_cast<std::size_t>(value.size())};
}

} // namespace kestrova::ui
