/*
 * Hands the skin folder to the base before moving it away.
 */
#include "ui/resource_manager.h"

namespace kestrova::ui {

ResourceManager::ResourceManager(QString skinFolder) : TextResources(skinFolder), skins_(std::move(skinFolder)) {}

} // namespace kestrova::ui
