/*
 * Takes the first entry of Qt's list of preferred interface languages, because the system locale's
 * own name may follow regional formats instead.
 */
#include "shell/system_language.h"

#include <QLocale>
#include <QStringList>

namespace kestrova {

std::string systemUiLocaleName()
{
    const QLocale system = QLocale::system();
    const QStringList languages = system.uiLanguages();
    return (languages.isEmpty() ? system.name() : languages.front()).toStdString();
}

} // namespace kestrova
