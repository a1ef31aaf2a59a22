/*
 * Shows the application rules and edits them through AppSwitching. initWindow finds the controls,
 * takes the profile names and open windows once, and fills the lists. notify turns a control's
 * event into one action; the rule edits copy the current rules, alter the copy and pass it to
 * change(), which hands it to AppSwitching and fills the controls again. Combo positions are used
 * as indexes into profiles_ and windows_, so those vectors and the combos must keep the same
 * order.
 */
#include "shell/app_rules_window.h"

#include "shell/app_rules_bindings.h"
#include "shell/app_switching.h"
#include "ui/resource_manager.h"

namespace kestrova {

namespace {

constexpr int kRuleRowHeight = 24;

QString qt(const std::string& s) { return QString::fromStdString(s); }

// "firefox  ·  program firefox-esr  ·  title *Meeting*  →  Work"
QString ruleText(const AppRule& rule, const QString& brokenMark)
{
    QStringList parts;
    if (!rule.match.appId.empty())
        parts << qt(rule.match.appId);
    if (!rule.match.executable.empty())
        parts << QStringLiteral("⚙ ") + qt(rule.match.executable);
    if (!rule.match.titlePattern.empty())
        parts << QStringLiteral("“%1”").arg(qt(rule.match.titlePattern));
    QString text = parts.join(QStringLiteral("  ·  ")) + QStringLiteral("  →  ") + QString::fromStdU16String(rule.profile);
    if (rule.broken)
        text += QStringLiteral("  ") + brokenMark;
    return text;
}

} // namespace

CAppRulesWnd::CAppRulesWnd(ui::ResourceManager& resources, AppSwitching& switching)
    : WindowImplBase(resources), switching_(switching)
{
}

QString CAppRulesWnd::text(std::string_view key) { return QString::fromStdU16String(resources().text(key)); }

void CAppRulesWnd::initWindow()
{
    ui::PaintManager& pm = paintManager();
    list_ = pm.find<ui::List>("app_rules_list");
    windowChoice_ = pm.find<ui::Combo>("app_rules_windows");
    appId_ = pm.find<ui::Edit>("app_rules_app");
    profileChoice_ = pm.find<ui::Combo>("app_rules_profile");
    defaultChoice_ = pm.find<ui::Combo>("app_rules_default");
    source_ = pm.find<ui::Label>("app_rules_source");
    unavailable_ = pm.find<ui::Label>("app_rules_unavailable");
    problem_ = pm.find<ui::Label>("app_rules_problem");

    profiles_ = switching_.profileNames();
    for (const std::u16string& name : profiles_)
        profileChoice_.addItem(QString::fromStdU16String(name));
    windows_ = switching_.openWindows();
    // A blank item comes first, so item n stands for windows_[n - 1] and item 0 for no window.
    windowChoice_.addItem(QString());
    for (const FocusedWindow& w : windows_)
        windowChoice_.addItem(QStringLiteral("%1 — %2").arg(qt(w.appId.empty() ? w.instance : w.appId), qt(w.title)));
    windowChoice_.setEnabled(!windows_.empty());
    problem_.setText(switching_.loadProblem());
    problem_.setVisible(!switching_.loadProblem().isEmpty());
    pm.findControl("app_rules_gnome").setVisible(switching_.desktopWay() == FocusWay::GnomeExtension);
    pm.findControl("app_rules_gnome_install").setVisible(switching_.desktopWay() == FocusWay::GnomeExtension);
    fillRules();
    fillSource();
    // Rules changed elsewhere (kestrova-ctl, a script) show while the window is open.
    QObject::connect(&switching_, &AppSwitching::rulesChanged, widget(), [this] { fillRules(); });
}

void CAppRulesWnd::fillRules()
{
    const AppRules& rules = switching_.rules();
    const int selected = list_.currentIndex();
    list_.removeAll();
    const QString broken = text("app_rules_broken_text");
    for (const AppRule& rule : rules.rules())
        list_.addLabelRow(ruleText(rule, broken), kRuleRowHeight);
    // The old row is kept or clamped to the last one: with row 3 selected and three rows left, row
    // 2 is selected.
    if (selected >= 0)
        list_.select(std::min(selected, list_.count() - 1), ui::Notify::No);

    defaultChoice_.clear();
    defaultChoice_.addItem(text("app_rules_keep_text"));
    for (const std::u16string& name : profiles_)
        defaultChoice_.addItem(QString::fromStdU16String(name));
    // Item 0 stands for no default, and the profile at i = 1 is item 2. A broken default, or a
    // name not in profiles_, also shows as item 0.
    int current = 0;
    if (const auto& d = rules.defaultProfile().profile; d && !rules.defaultProfile().broken)
        for (std::size_t i = 0; i < profiles_.size(); ++i)
            if (profiles_[i] == *d)
                current = static_cast<int>(i) + 1;
    // Notify::No because an ItemSelect from here would run chooseDefault, which sets the rules and
    // fills this combo again.
    defaultChoice_.select(current, ui::Notify::No);
}

void CAppRulesWnd::fillSource()
{
    const QString name = switching_.sourceName();
    const QString why = switching_.unavailableReason();
    // The off text needs all three conditions: a KWin script still loading gives no name and no
    // reason but counts as running, and then the label stays empty.
    source_.setText(name.isEmpty() && why.isEmpty() && !switching_.running() ? text("app_rules_off_text") : name);
    unavailable_.setText(text("app_rules_unavailable_text") + QLatin1Char(' ') + why);
    unavailable_.setVisible(!why.isEmpty());
}

void CAppRulesWnd::change(AppRules rules)
{
    // setRules may start or stop the focus source, so fillSource has to read its state afterwards.
    switching_.setRules(std::move(rules));
    fillRules();
    fillSource();
}

void CAppRulesWnd::addRule()
{
    const int profile = profileChoice_.currentIndex();
    if (profile < 0 || profile >= static_cast<int>(profiles_.size()))
        return;
    AppRule rule{{appId_.text().trimmed().toStdString(), "", ""}, profiles_[static_cast<std::size_t>(profile)], false};
    const int window = windowChoice_.currentIndex() - 1;
    // A typed id wins; the chosen window serves only when the field is blank, with its instance
    // standing in for a missing appId.
    if (rule.match.appId.empty() && window >= 0 && window < static_cast<int>(windows_.size())) {
        const FocusedWindow& w = windows_[static_cast<std::size_t>(window)];
        rule.match.appId = w.appId.empty() ? w.instance : w.appId;
    }
    AppRules rules = switching_.rules();
    // The rule is added to a copy, so a refusal leaves the rules in use untouched and the typed id
    // in the field.
    if (const std::string refused = rules.add(std::move(rule)); !refused.empty()) {
        problem_.setText(text("app_rules_refused_text") + QLatin1Char(' ') + qt(refused));
        problem_.setVisible(true);
        return;
    }
    problem_.setVisible(false);
    appId_.setText(QString());
    change(std::move(rules));
    list_.select(list_.count() - 1, ui::Notify::No);
}

void CAppRulesWnd::moveSelected(int by)
{
    const int from = list_.currentIndex();
    AppRules rules = switching_.rules();
    // Row 0 moved up makes from + by equal -1, which the cast turns into the largest size_t; this
    // relies on move to refuse such a target.
    if (from < 0 || !rules.move(static_cast<std::size_t>(from), static_cast<std::size_t>(from + by)))
        return;
    change(std::move(rules));
    // change() refilled the list and selected the old row number again, so the selection must
    // follow the rule here: from row 2 moved up, row 1.
    list_.select(from + by, ui::Notify::No);
}

void CAppRulesWnd::notify(const ui::Notification& n)
{
    const std::optional<AppRulesEvent> event = appRulesEvent(n.kind, n.sender);
    if (!event)
        return;
    switch (*event) {
    case AppRulesEvent::Close: close(0); break;
    case AppRulesEvent::AddRule: addRule(); break;
    case AppRulesEvent::MoveRuleUp: moveSelected(-1); break;
    case AppRulesEvent::MoveRuleDown: moveSelected(1); break;
    case AppRulesEvent::RemoveRule: removeSelected(); break;
    case AppRulesEvent::ChooseDefault: chooseDefault(n.item().index); break;
    case AppRulesEvent::InstallGnomeExtension: installGnomeExtension(); break;
    }
}

void CAppRulesWnd::removeSelected()
{
    AppRules rules = switching_.rules();
    if (list_.currentIndex() >= 0 && rules.remove(static_cast<std::size_t>(list_.currentIndex())))
        change(std::move(rules));
}

// item 0 is "no default"; item n the profile n - 1.
void CAppRulesWnd::chooseDefault(int item)
{
    AppRules rules = switching_.rules();
    // A negative item becomes a huge index and ends, like one past the end, in no default: with
    // two profiles, item 2 gives profiles_[1] and item 3 gives none.
    const auto index = static_cast<std::size_t>(item);
    rules.setDefault(index == 0 || index > profiles_.size() ? DefaultProfile{}
                                                           : DefaultProfile{profiles_[index - 1], false});
    change(std::move(rules));
}

void CAppRulesWnd::installGnomeExtension()
{
    QString error;
    // The condition runs first, so error is already filled when it is read; the problem label also
    // carries the success text.
    problem_.setText(switching_.installGnomeExtension(error) ? text("app_rules_gnome_done_text") : error);
    problem_.setVisible(true);
}

} // namespace kestrova
