#include "page/ms_5_page_window.h"

// The page's buttons that open a dialog or another program: the profile operations with their
// confirmations, name dialog and file dialogs, the colour dialogs and the desktop's mouse
// settings.

#include <QFileDialog>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

#include "page/dpi_color_window.h"
#include "profiles/profile_import.h"
#include "profiles/profile_name_rules.h"
#include "profiles/profile_name_window.h"
#include "profiles/profile_operations.h"
#include "profiles/shared_profiles.h"
#include "ui/msg_window.h"
#include "ui/paint_manager.h"
#include "ui/window_impl_base.h"

namespace kestrova {

namespace {

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

} // namespace

PageDialogs defaultPageDialogs(ui::WindowImplBase& window)
{
    PageDialogs d;
    d.ask = [&window](std::string_view titleKey, std::string_view textKey) {
        return CMsgWnd::ask(window, titleKey, textKey) == kMsgOk;
    };
    d.askName = [&window](std::string_view titleKey, std::vector<std::u16string> names) {
        return CMS_5_ProfileName::ask(window, titleKey, std::move(names));
    };
    d.chooseFile = [&window](ProfileFileDialog kind) -> std::optional<std::filesystem::path> {
        // Qt's filter lists patterns with blanks where the stored form uses semicolons.
        QString patterns = qt(kProfileFilePatterns);
        patterns.replace(u';', u' ');
        QFileDialog dialog(window.widget(), QString(), QString(),
                           QStringLiteral("%1 (%2)").arg(qt(kProfileFileFilterName), patterns));
        dialog.setDefaultSuffix(qt(kProfileFileExtension));
        if (kind == ProfileFileDialog::Export) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile); // the dialog asks before overwriting
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
    };
    d.askColour = [&window](const ui::Control& button, Argb current) {
        return CDpiColorWnd::ask(window, button, current);
    };
    d.startDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    addButtonDialogs(d, window);
    return d;
}


std::vector<DesktopCommand> mouseSettingsCommands(const QString& currentDesktop)
{
    const QStringList desktops = currentDesktop.toUpper().split(u':', Qt::SkipEmptyParts);
    for (const QString& desktop : desktops) {
        if (desktop == QLatin1String("KDE"))
            return {{QStringLiteral("kcmshell6"), {QStringLiteral("kcm_mouse")}},
                    {QStringLiteral("systemsettings"), {QStringLiteral("kcm_mouse")}}};
        if (desktop == QLatin1String("GNOME") || desktop == QLatin1String("UNITY"))
            return {{QStringLiteral("gnome-control-center"), {QStringLiteral("mouse")}}};
    }
    return {};
}

void CMS_5_Page::carryOut(const ProfileOperationResult& result)
{
    if (!result.error.empty())
        std::fprintf(stderr, "kestrova: %s\n", result.error.c_str());
    if (result.message)
        showMessage(result.message->titleKey, result.message->textKey);
    switch (result.listChange) {
    case ProfileListChange::None: break;
    case ProfileListChange::Append:
        profileList_.addLabelRow(QString::fromStdU16String(result.entryText), kProfileEntryHeight);
        break;
    case ProfileListChange::Remove: profileList_.removeAt(static_cast<int>(result.entry)); break;
    case ProfileListChange::Rename:
        profileList_.setRowText(static_cast<int>(result.entry), QString::fromStdU16String(result.entryText));
        break;
    }
    if (result.selectEntry) {
        profileList_.select(static_cast<int>(*result.selectEntry), ui::Notify::No);
        listSelection_.showSilently(*result.selectEntry);
    }
    if (result.refreshView)
        refreshView();
    if (result.requestApply)
        requestApply(*target_);
}

void CMS_5_Page::showMessage(std::string_view titleKey, std::string_view textKey)
{
    if (dialogs_.ask)
        dialogs_.ask(titleKey, textKey);
}

void CMS_5_Page::pickLightColour()
{
    ui::Control button = window_.paintManager().findControl("ms_5_btn_light_color");
    const Argb current = profiles_.withLock([](ProfileStore& store, ProfileConfig&) {
        return store.profileCount() == 0 ? kOpaqueBlack : opaqueColour(store.selectedRecord().lightColour);
    });
    const std::optional<Argb> chosen = dialogs_.askColour ? dialogs_.askColour(button, current) : std::nullopt;
    if (!chosen)
        return;
    profiles_.withLock([&](ProfileStore& store, ProfileConfig&) {
        if (store.profileCount() != 0)
            store.selectedRecord().lightColour = storedColour(*chosen);
    });
    button.setBkColor(*chosen);
    requestApply(*target_);
}

void CMS_5_Page::pickStageColour(int stage)
{
    const auto index = static_cast<std::size_t>(stage - 1);
    ui::Control button = window_.paintManager().findControl(numbered("ms_5_btn_dpi_color_", stage));
    const Argb current = profiles_.withLock([&](ProfileStore& store, ProfileConfig&) {
        return store.profileCount() == 0 ? kOpaqueBlack : opaqueColour(store.selectedRecord().dpiColour.at(index));
    });
    const std::optional<Argb> chosen = dialogs_.askColour ? dialogs_.askColour(button, current) : std::nullopt;
    if (!chosen)
        return;
    profiles_.withLock([&](ProfileStore& store, ProfileConfig&) {
        if (store.profileCount() != 0)
            store.selectedRecord().dpiColour.at(index) = storedColour(*chosen);
    });
    button.setBkColor(*chosen);
    requestApply(*target_);
}

void CMS_5_Page::addProfile()
{
    if (!dialogs_.askName)
        return;
    if (const auto name = dialogs_.askName(kNewProfileTitleKey, profileNames(profiles_)))
        carryOut(kestrova::addProfile(profiles_, *name));
}

void CMS_5_Page::deleteProfile()
{
    if (const std::optional<MessageBoxText> refusal = deleteRefusal(profiles_)) {
        showMessage(refusal->titleKey, refusal->textKey);
        return;
    }
    if (dialogs_.ask && dialogs_.ask(kDeleteQuestion.titleKey, kDeleteQuestion.textKey))
        carryOut(kestrova::deleteProfile(profiles_));
}

void CMS_5_Page::renameProfile()
{
    if (!dialogs_.askName)
        return;
    if (const auto name = dialogs_.askName(kRenameProfileTitleKey, profileNames(profiles_)))
        carryOut(kestrova::renameProfile(profiles_, *name));
}

void CMS_5_Page::importProfile()
{
    if (!dialogs_.chooseFile)
        return;
    if (const auto path = dialogs_.chooseFile(ProfileFileDialog::Import))
        carryOut(kestrova::importProfile(profiles_, macros_, *path));
}

void CMS_5_Page::exportProfile()
{
    if (!dialogs_.chooseFile)
        return;
    if (const auto path = dialogs_.chooseFile(ProfileFileDialog::Export))
        carryOut(kestrova::exportProfile(profiles_, withProfileExtension(*path)));
}

void CMS_5_Page::restoreProfile()
{
    if (dialogs_.ask && dialogs_.ask(kRestoreQuestion.titleKey, kRestoreQuestion.textKey))
        carryOut(kestrova::restoreProfile(profiles_));
}

void CMS_5_Page::openMouseSettings()
{
    if (!dialogs_.startDetached)
        return;
    const QString desktop = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    for (const DesktopCommand& command : mouseSettingsCommands(desktop))
        if (dialogs_.startDetached(command.program, command.arguments))
            return;
}

} // namespace kestrova
