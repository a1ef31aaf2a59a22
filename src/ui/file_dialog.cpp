/*
 * Shows Qt's file dialog and blocks until it closes, then turns the user's choice into a path or
 * nothing. The mode decides whether a new name may be typed or an existing file must be picked.
 */
#include "ui/file_dialog.h"
#include "ui/qt_text.h"

#include <QFileDialog>

namespace kestrova::ui {

std::optional<std::filesystem::path> askFile(QWidget* owner, FileDialogMode mode, std::string_view filterName,
                                             std::string_view patterns, std::string_view defaultSuffix,
                                             const std::filesystem::path& startFolder)
{
    // Qt's filter lists patterns with blanks where the stored form uses semicolons.
    QString qtPatterns = qt(patterns);
    // With the name Macros, "*.macro;*.MACRO" reaches the dialog as "Macros (*.macro *.MACRO)".
    qtPatterns.replace(u';', u' ');
    QFileDialog dialog(owner, QString(), QString::fromStdString(startFolder.string()),
                       QStringLiteral("%1 (%2)").arg(qt(filterName), qtPatterns));
    dialog.setDefaultSuffix(qt(defaultSuffix));
    if (mode == FileDialogMode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile); // the dialog asks before overwriting
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // An accepted dialog without a file counts as cancelled, which keeps constFirst below off an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

} // namespace kestrova::ui
