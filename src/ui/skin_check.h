#pragma once
// The structure Qt's Designer loader needs, checked before a skin reaches it: skins are data
// that users and translators edit, and the loader does not survive every broken form.

#include <QByteArray>
#include <QString>

namespace kestrova::ui {

// Empty when the form can be handed to the loader; else why not.
QString skinStructureProblem(const QByteArray& data);

} // namespace kestrova::ui
