/*
 * Creates a dialog, optionally centres it and returns its modal result; creation comes first, and
 * a failure there skips the other steps.
 */
#include "ui/modal_run.h"

#include <QMessageBox>

#include <cstdio>

namespace kestrova::ui {

int runModal(WindowImplBase& dialog, WindowImplBase& owner, WindowStyle style, Placement placement)
{
    if (const UiStatus created = dialog.create(&owner, style); !created) {
        std::fprintf(stderr, "kestrova: %s\n", created.error().toLocal8Bit().constData());
        // An owner without a widget leaves only the line on stderr.
        if (owner.widget())
            QMessageBox::warning(owner.widget(), QStringLiteral("Kestrova"), created.error());
        return 0;
    }
    if (placement == Placement::CentredOnOwner)
        dialog.centerWindow();
    return dialog.showModal();
}

} // namespace kestrova::ui
