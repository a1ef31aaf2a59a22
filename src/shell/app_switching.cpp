/*
 * Follows the window in front and has the matching profile selected. start() loads the rules and,
 * when there is a rule or a default, opens a focus source. Reports from that source or over D-Bus
 * meet in focusReported, which passes them to the switcher and sets a timer; settle() carries out
 * the switcher's decision when it fires. Changes to the rules go through save() to a background
 * saver and are announced by signals. running_ gates the reports, so a late one after
 * stopSources() starts no switch.
 */
#include "shell/app_switching.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>

#include "modules/focus/focus_module.h"
#include "platform/program_folders.h"
#include "shell/gnome_extension_install.h"
#include "shell/gnome_shell_version.h"
#include "shell/kwin_focus_script.h"

namespace kestrova {

namespace {

constexpr char kOwnAppId[] = "org.kestrova.Kestrova";

QString qt(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// file_ is built from parts_, not from the moved-from argument, so parts_ must stay declared
// before it.
AppSwitching::AppSwitching(AppSwitchingParts parts)
    : parts_(std::move(parts)),
      file_(parts_.files, AppRulesFile::filePathIn(parts_.files, parts_.dataFolder)),
      switcher_(kOwnAppId)
{
    // start() on a running QTimer sets it anew, so a newer report that brings a time replaces the
    // pending deadline.
    settleTimer_.setSingleShot(true);
    connect(&settleTimer_, &QTimer::timeout, this, [this] { settle(); });
}

AppSwitching::~AppSwitching()
{
    stopSources();
    saver_.flush();
}

void AppSwitching::start()
{
    AppRulesLoad loaded = file_.load();
    rules_ = std::move(loaded.rules);
    mustNotSave_ = loaded.mustNotSave;
    if (!loaded.error.empty()) {
        loadProblem_ = qt(loaded.error);
        if (!loaded.movedAside.empty())
            loadProblem_ += QStringLiteral(" (the file was kept as %1)").arg(qt(loaded.movedAside.string()));
        parts_.log(QStringLiteral("application rules: %1").arg(loadProblem_));
    }
    const SwitchState state = parts_.state();
    if (rules_.checkProfiles(state.profiles))
        save();
    if (wantsToRun())
        startSources();
}

bool AppSwitching::wantsToRun() const { return !rules_.rules().empty() || rules_.defaultProfile().profile.has_value(); }

void AppSwitching::setRules(AppRules rules)
{
    rules_ = std::move(rules);
    save();
    // A source already running stays connected when the rules change; only the step between no
    // rules and some starts or stops it. This comes before the signals so that their handlers see
    // the new source state.
    if (wantsToRun() && !running_)
        startSources();
    else if (!wantsToRun() && running_)
        stopSources();
    emit rulesChanged();
    emit changed();
}

void AppSwitching::save()
{
    if (mustNotSave_) {
        parts_.log(QStringLiteral("application rules: not saved, the broken file could not be moved aside"));
        return;
    }
    // The lambda takes its own copy of the rules, as it runs on the saver's thread while rules_
    // may change.
    saver_.request("app-rules", [this, text = rules_](std::string& error) { return file_.save(text, &error); });
}

void AppSwitching::flush() { saver_.flush(); }

void AppSwitching::profileRenamed(const std::u16string& from, const std::u16string& to)
{
    if (rules_.profileRenamed(from, to)) {
        save();
        emit rulesChanged();
        emit changed();
    }
}

void AppSwitching::profileDeleted(const std::u16string& name)
{
    if (rules_.profileDeleted(name)) {
        save();
        emit rulesChanged();
        emit changed();
    }
}

void AppSwitching::startSources()
{
    running_ = true;
    unavailable_.clear();
    ways_ = focusWays(parts_.session);
    QStringList why;
    // Tries the two ways in order; the first that connects, or a KWin or GNOME one, ends the loop.
    // If X11 fails and Wayland then connects, the X11 reason collected in why is not used.
    for (const FocusWay way : {ways_.first, ways_.then}) {
        std::string error;
        if (way == FocusWay::X11) {
            if (auto x11 = connectSource(FocusModuleSource::X11, parts_.session.x11Display, error)) {
                watch(std::move(x11));
                break;
            }
        } else if (way == FocusWay::Wlroots) {
            if (auto wlr = connectSource(FocusModuleSource::Wlroots, parts_.session.waylandDisplay, error)) {
                watch(std::move(wlr));
                break;
            }
        } else if (way == FocusWay::KWinScript) {
            const QString script = qt((parts_.helperFolder / "kwin" / "kestrova-focus.js").string());
            kwin_ = std::make_unique<KWinFocusScript>(QDBusConnection::sessionBus(), script);
            // Any non-empty state hides the source's name; the callback empties it on success or
            // puts the reason there.
            kwinState_ = QStringLiteral("loading");
            kwin_->load([this](bool runningNow, const QString& reason) {
                kwinState_ = runningNow ? QString() : reason;
                if (!runningNow)
                    parts_.log(QStringLiteral("focus: %1").arg(reason));
                emit changed();
            });
            break;
        } else if (way == FocusWay::GnomeExtension) {
            // The extension calls the D-Bus method once GNOME Shell runs it; which of its two
            // forms to install depends on the shell's version.
            readGnomeShellVersion(QDBusConnection::sessionBus(), this, [this](const QString& version) {
                gnomeShellVersion_ = version;
            });
            break;
        }
        if (!error.empty())
            why << qt(error);
    }
    if (!source_ && !kwin_ && ways_.first != FocusWay::GnomeExtension)
        unavailable_ = why.isEmpty() ? QStringLiteral("neither an X11 nor a Wayland session") : why.join(QStringLiteral("; "));
    if (!unavailable_.isEmpty())
        parts_.log(QStringLiteral("Automatic switching is not available on this desktop: %1").arg(unavailable_));
    else
        parts_.log(QStringLiteral("focus: following the window in front through %1").arg(sourceName()));
    if (source_) {
        // Reports the window already in front, so that the rules apply without waiting for the
        // next change of focus.
        if (const std::optional<FocusedWindow> now = source_->current())
            focusReported(*now);
    }
}

std::unique_ptr<FocusSource> AppSwitching::connectSource(FocusModuleSource kind, const std::string& display,
                                                         std::string& error)
{
    // The module, and with it xcb and libwayland-client, is loaded when a source is first needed,
    // and stays.
    if (!focusConnect_) {
        // The callback rejects a library without the entry point and says why. On failure
        // focusConnect_ stays null, so the next call tries to load again.
        focusModule_ = openModule(
            kFocusModuleFileName, moduleSearchFolders(),
            [](const SharedLibrary& library, std::string& why) {
                if (library.symbol(kFocusConnectEntry))
                    return true;
                why = std::string("no export ") + kFocusConnectEntry;
                return false;
            },
            error);
        if (!focusModule_.loaded())
            return nullptr;
        focusConnect_ = focusModule_.function<FocusConnectFn>(kFocusConnectEntry);
    }
    std::unique_ptr<FocusSource> source;
    focusConnect_(kind, display, source, error);
    return source;
}

void AppSwitching::watch(std::unique_ptr<FocusSource> source)
{
    // source_ owns the connection whose descriptor the notifier watches, so the notifier is made
    // after it and has to go before it, as in stopSources().
    source_ = std::move(source);
    source_->setObserver([this](const FocusedWindow& w) { focusReported(w); });
    sourceEvents_ = std::make_unique<QSocketNotifier>(source_->eventDescriptor(), QSocketNotifier::Read);
    connect(sourceEvents_.get(), &QSocketNotifier::activated, this, [this] {
        if (source_->dispatch())
            return;
        parts_.log(QStringLiteral("focus: the connection to the desktop (%1) was lost").arg(qt(source_->name())));
        sourceEvents_.reset();
        source_.reset();
        unavailable_ = QStringLiteral("the connection to the desktop was lost");
        emit changed();
    });
}

void AppSwitching::stopSources()
{
    // running_ is cleared first so that a report coming in from here on is ignored, and stopping
    // the timer keeps a pending switch from taking place. The script is unloaded before its object
    // is destroyed.
    running_ = false;
    settleTimer_.stop();
    sourceEvents_.reset();
    source_.reset();
    if (kwin_)
        kwin_->unload();
    kwin_.reset();
}

QString AppSwitching::sourceName() const
{
    if (source_)
        return qt(source_->name());
    if (kwin_)
        return kwinState_.isEmpty() ? QStringLiteral("KWin script") : QString();
    if (ways_.first == FocusWay::GnomeExtension)
        return QStringLiteral("GNOME Shell extension");
    if (dbusCalled_)
        return QStringLiteral("D-Bus (FocusChanged)");
    return {};
}

std::vector<FocusedWindow> AppSwitching::openWindows() const
{
    std::vector<FocusedWindow> windows;
    // Only a connected X11 or wlroots source can list windows; with the KWin script or the GNOME
    // extension the list is empty.
    if (source_)
        for (const FocusedWindow& w : source_->openWindows())
            windows.push_back(cleanedWindow(w));
    return windows;
}

void AppSwitching::reportedOverDBus(const FocusedWindow& window)
{
    dbusCalled_ = true;
    focusReported(window);
}

void AppSwitching::focusReported(const FocusedWindow& window)
{
    if (!running_)
        return;
    // Read before focusChanged, which updates it; comparing the two finds the moment of entering
    // the program's own window.
    const bool wasOwn = switcher_.ownWindowInFront();
    const std::optional<Milliseconds> at = switcher_.focusChanged(window, clock_.now());
    // Said once per visit: the desktop reports a burst of changes as one, so a short visit to
    // the program's window may never be seen, and the log tells which it was.
    if (!wasOwn && switcher_.ownWindowInFront())
        parts_.log(QStringLiteral("focus: the program's own window is in front; no profile is switched"));
    if (!at)
        return;
    // A deadline already past counts as 0 ms: due at 250 and now 255 gives -5, so settle() runs at
    // the next turn of the event loop.
    settleTimer_.start(static_cast<int>(std::max<Milliseconds::rep>(0, (*at - clock_.now()).count())));
    emit changed();
}

void AppSwitching::settle()
{
    const SwitchDecision decision = switcher_.settle(rules_, parts_.state(), clock_.now());
    if (decision.heldByHand)
        parts_.log(QStringLiteral("focus: %1 is in front; the profile picked by hand holds")
                       .arg(switcher_.focused() ? qt(switcher_.focused()->appId) : QString()));
    if (decision.tellNotWritable)
        parts_.tell(QStringLiteral("app_rules_4k_text"));
    if (decision.select) {
        const QString name = QString::fromStdU16String(*decision.select);
        const QString app = switcher_.focused() ? qt(switcher_.focused()->appId) : QString();
        if (parts_.select(*decision.select))
            parts_.log(QStringLiteral("focus: %1 is in front, profile %2 selected").arg(app, name));
        else
            parts_.log(QStringLiteral("focus: the profile %1 could not be selected").arg(name));
    }
    // At least 1 ms, so a retry time that is already due can't make settle() run in a tight
    // zero-interval loop.
    if (decision.retryAt)
        settleTimer_.start(static_cast<int>(std::max<Milliseconds::rep>(1, (*decision.retryAt - clock_.now()).count())));
}

} // namespace kestrova

namespace kestrova {

bool AppSwitching::installGnomeExtension(QString& error)
{
    // The version arrives asynchronously after startSources(), so it may be empty here, for
    // instance when no rule has started a source yet; the command is then asked instead.
    const QString version = gnomeShellVersion_.isEmpty() ? gnomeShellVersionFromCommand() : gnomeShellVersion_;
    const std::filesystem::path extensions =
        std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
        "gnome-shell" / "extensions";
    // Qualified, because the member of the same name would hide the free function.
    const GnomeExtensionInstall installed = kestrova::installGnomeExtension(parts_.helperFolder, version.toStdString(), extensions);
    if (!installed.done) {
        error = qt(installed.error);
        return false;
    }
    if (!installed.note.empty())
        parts_.log(QStringLiteral("focus: %1").arg(qt(installed.note)));
    // Fixed arguments, no shell; GNOME marks it enabled now and runs it from the next log-in.
    if (!QProcess::startDetached(QStringLiteral("gnome-extensions"), {QStringLiteral("enable"), QLatin1String(kGnomeExtensionUuid)}))
        parts_.log(QStringLiteral("focus: gnome-extensions could not be started; enable %1 in GNOME's Extensions")
                       .arg(QLatin1String(kGnomeExtensionUuid)));
    // True once the install is done, even when the enable command could not be started: that is
    // logged with what to do by hand.
    return true;
}

} // namespace kestrova
