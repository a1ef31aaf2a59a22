#pragma once
// Profiles that follow the application in front, put together for a run: the rules and their
// file, the desktop's focus source (chosen at start), the KWin script on KDE, the reports of the
// session service's FocusChanged (from the KWin script, the GNOME Shell extension or anybody's
// helper), and the switcher that decides. The page is reached only through the parts' functions:
// what is selected now, and a selection made as the user would make it. UI thread only.

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/background_saver.h"
#include "common/clock.h"
#include "common/store_files.h"
#include "modules/focus/focus_module.h"
#include "platform/shared_library.h"
#include "profiles/app_rules_file.h"
#include "profiles/profile_switcher.h"
#include "shell/focus_source_choice.h"

namespace kestrova {

class KWinFocusScript;

struct AppSwitchingParts {
    const StoreFiles& files;
    std::filesystem::path dataFolder;
    // The folder of the desktop helpers (the KWin script, the GNOME Shell extension).
    std::filesystem::path helperFolder;
    FocusSession session;
    // What the program is doing now (the selected profile, the names, paused, writable).
    std::function<SwitchState()> state;
    // Selects the named profile as the user would; false when it could not.
    std::function<bool(const std::u16string& name)> select;
    // Tells the user something once (why nothing is selected over a 4 kHz receiver).
    std::function<void(const QString& text)> tell;
    std::function<void(const QString& line)> log;
};

class AppSwitching final : public QObject {
    Q_OBJECT
public:
    explicit AppSwitching(AppSwitchingParts parts);
    ~AppSwitching() override;

    // Loads the rules; when they ask for anything, starts a focus source.
    void start();
    bool running() const { return running_; }

    const AppRules& rules() const { return rules_; }
    // Replaces the rules (the window's edits), saves them in the background and starts or stops
    // following the focus as they now ask.
    void setRules(AppRules rules);
    // False when the rules file was broken and could not be moved aside: changes would not be
    // saved (saving would overwrite it).
    bool rulesSavable() const { return !mustNotSave_; }
    // What the load found wrong with the file, for the window; empty when nothing.
    const QString& loadProblem() const { return loadProblem_; }

    // The source that reports the window in front ("X11", "wlroots", "KWin script", ...), or
    // why there is none.
    QString sourceName() const;
    QString unavailableReason() const { return unavailable_; }
    FocusWay desktopWay() const { return ways_.first; }
    std::vector<FocusedWindow> openWindows() const;
    std::optional<FocusedWindow> focused() const { return switcher_.focused(); }
    std::vector<std::u16string> profileNames() const { return parts_.state().profiles; }
    // Copies the GNOME Shell extension that the running shell loads into the user's extensions
    // folder and asks GNOME to enable it (it runs from the next log-in); false with why in error.
    bool installGnomeExtension(QString& error);

    // The page's events.
    void manualSelection() { switcher_.manualSelection(); }
    void profileRenamed(const std::u16string& from, const std::u16string& to);
    void profileDeleted(const std::u16string& name);

    // A report of the window in front from the source.
    void focusReported(const FocusedWindow& window);
    // A report through the session service's FocusChanged.
    void reportedOverDBus(const FocusedWindow& window);
    // Writes what is still to be written.
    void flush();

signals:
    // The rules, the source or the window in front changed (for a window that shows them).
    void changed();
    // The rules changed (the window's edits, the session service's, a profile renamed or deleted).
    void rulesChanged();

private:
    void startSources();
    void stopSources();
    bool wantsToRun() const;
    // A source from the focus module; nothing, with why in error, without one.
    std::unique_ptr<FocusSource> connectSource(FocusModuleSource kind, const std::string& display, std::string& error);
    void watch(std::unique_ptr<FocusSource> source);
    void settle();
    void save();

    AppSwitchingParts parts_;
    AppRulesFile file_;
    AppRules rules_;
    bool mustNotSave_ = false;
    QString loadProblem_;
    ProfileSwitcher switcher_;
    SteadyClock clock_;
    QTimer settleTimer_;
    FocusWays ways_;
    // Before source_, whose code it holds: it is unloaded after the source goes.
    SharedLibrary focusModule_;
    FocusConnectFn focusConnect_ = nullptr;
    std::unique_ptr<FocusSource> source_;
    std::unique_ptr<QSocketNotifier> sourceEvents_;
    std::unique_ptr<KWinFocusScript> kwin_;
    QString kwinState_;
    // As org.gnome.Shell said it when the sources started; empty until then, or without it.
    QString gnomeShellVersion_;
    QString unavailable_;
    bool running_ = false;
    bool dbusCalled_ = false;
    // Last: its thread writes what is pending before the rest goes.
    BackgroundSaver saver_{"rules-saver"};
};

} // namespace kestrova
