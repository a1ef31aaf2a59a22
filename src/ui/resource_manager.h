#pragma once
// The skin folder and the current language: where skins are read from and built, and the
// language's texts (TextResources). One per program, shared by all windows; UI thread only.

#include <QString>

#include "ui/skin_loader.h"
#include "ui/text_resources.h"

namespace kestrova::ui {

class ResourceManager : public TextResources {
    Q_OBJECT
public:
    explicit ResourceManager(QString skinFolder);

    SkinLoader& skins() { return skins_; }

private:
    SkinLoader skins_;
};

} // namespace kestrova::ui
