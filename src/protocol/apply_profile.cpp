#include "protocol/apply_profile.h"

#include <optional>

#include "protocol/button_functions.h"
#include "protocol/settings_reports.h"

namespace kestrova {

namespace {

// Each group's fields, visited in pairs, so that comparing and copying a group name its
// fields once.
template <class A, class B, class Fn>
void dpiFields(A& a, B& b, Fn&& fn)
{
    fn(a.currentStage, b.currentStage);
    fn(a.reserved2224, b.reserved2224);
    fn(a.liftOffDistance, b.liftOffDistance);
    fn(a.reserved2232, b.reserved2232);
    fn(a.rippleControl, b.rippleControl);
    fn(a.angleSnap, b.angleSnap);
    fn(a.motionSync, b.motionSync);
    fn(a.dpiValue, b.dpiValue);
    fn(a.dpiValueCopy, b.dpiValueCopy);
    fn(a.stageEnabled, b.stageEnabled);
    fn(a.dpiColour, b.dpiColour);
}

template <class A, class B, class Fn>
void lightingFields(A& a, B& b, Fn&& fn)
{
    fn(a.lightMode, b.lightMode);
    fn(a.reserved2388, b.reserved2388);
    fn(a.breathSpeed, b.breathSpeed);
    fn(a.lightBrightness, b.lightBrightness);
    fn(a.debounceTime, b.debounceTime);
    fn(a.lightColour, b.lightColour);
    fn(a.sleepTimer, b.sleepTimer);
    fn(a.lightOffTimer, b.lightOffTimer);
}

template <class A, class B, class Fn>
void pollingFields(A& a, B& b, Fn&& fn)
{
    fn(a.pollingRate, b.pollingRate);
    fn(a.highSpeedPollingRate, b.highSpeedPollingRate);
}

template <class A, class B, class Fn>
void macroFields(A& a, B& b, Fn&& fn)
{
    fn(a.macroRepeat, b.macroRepeat);
    fn(a.macroMode, b.macroMode);
    fn(a.macroExtra, b.macroExtra);
    fn(a.macroActions, b.macroActions);
}

template <class Visit, class T>
bool differs(Visit visit, const T& a, const T& b)
{
    bool any = false;
    visit(a, b, [&](const auto& x, const auto& y) { any = any || x != y; });
    return any;
}

template <class Visit, class T>
void copyInto(Visit visit, T& to, const T& from)
{
    visit(to, from, [](auto& x, const auto& y) { x = y; });
}

constexpr auto kDpi = [](auto& a, auto& b, auto&& fn) { dpiFields(a, b, fn); };
constexpr auto kLighting = [](auto& a, auto& b, auto&& fn) { lightingFields(a, b, fn); };
constexpr auto kPolling = [](auto& a, auto& b, auto&& fn) { pollingFields(a, b, fn); };
constexpr auto kMacro = [](auto& a, auto& b, auto&& fn) { macroFields(a, b, fn); };

// Sends group by group and stops at the first that does not reach the mouse.
class GroupSender {
public:
    GroupSender(const ReportWriter& write, ApplyResult& result) : write_(write), result_(result) {}

    // One report (or several for a macro) as one group. knownOnMouse: the mouse holds the
    // group's values already, so a connection that cannot carry it leaves nothing undone.
    template <class SendAll>
    void group(SettingsGroup g, int button, SendAll&& sendAll, bool knownOnMouse = false)
    {
        if (stoppedBy_) {
            result_.notSent.push_back({g, button, *stoppedBy_, false});
            return;
        }
        Delivery worst = Delivery::Sent;
        sendAll([&](std::span<const std::uint8_t> report) {
            if (worst != Delivery::Sent && worst != Delivery::NotCarried && worst != Delivery::NotAcknowledged)
                return; // the pages after a failed one are not sent
            Delivery d = write_(report).delivery;
            // The connection that took an earlier report of this apply is gone: the mouse went
            // away during the apply, not before it.
            if (d == Delivery::NotConnected && anyArrived_)
                d = Delivery::DeviceGone;
            if (d != Delivery::Sent)
                worst = d;
            else
                anyArrived_ = true;
        });
        if (worst == Delivery::Sent || (worst == Delivery::NotCarried && knownOnMouse)) {
            result_.sent.push_back({g, button, worst, true});
            return;
        }
        result_.notSent.push_back({g, button, worst, true});
        // A setting the connection cannot carry leaves the others free to go. An unacknowledged
        // report may still have arrived, and once the mouse has confirmed nothing the transport
        // sends each further report only once; after the other reasons nothing can arrive.
        if (worst != Delivery::NotCarried && worst != Delivery::NotAcknowledged)
            stoppedBy_ = worst;
    }

    void one(SettingsGroup g, std::span<const std::uint8_t> report, bool knownOnMouse = false)
    {
        group(g, -1, [&](auto&& send) { send(report); }, knownOnMouse);
    }

private:
    const ReportWriter& write_;
    ApplyResult& result_;
    std::optional<Delivery> stoppedBy_;
    bool anyArrived_ = false;
};

} // namespace

ChangeSet ChangeSet::all()
{
    ChangeSet c;
    c.dpi = c.lighting = c.polling = c.buttons = true;
    c.macros.fill(true);
    return c;
}

ChangeSet& ChangeSet::operator|=(const ChangeSet& other)
{
    dpi = dpi || other.dpi;
    lighting = lighting || other.lighting;
    polling = polling || other.polling;
    buttons = buttons || other.buttons;
    for (std::size_t s = 0; s < kButtonCount; ++s)
        macros[s] = macros[s] || other.macros[s];
    return *this;
}

ChangeSet detectChanges(const ProfileConfig& selected, const ProfileConfig& last, bool fullApply,
                        const ChangeSet& unconfirmed)
{
    if (fullApply)
        return ChangeSet::all();
    ChangeSet c;
    c.dpi = differs(kDpi, selected, last);
    c.polling = differs(kPolling, selected, last);
    c.lighting = differs(kLighting, selected, last);
    c.buttons = selected.buttons != last.buttons;
    for (std::size_t s = 0; s < kButtonCount; ++s)
        c.macros[s] = differs(kMacro, selected.buttons[s], last.buttons[s]);
    c |= unconfirmed;
    return c;
}

ApplyResult applyProfile(const ProfileConfig& selected, const ProfileConfig& lastApplied, bool fullApply,
                         const ReportWriter& writeReport, const ChangeSet& unconfirmed)
{
    const ChangeSet changes = detectChanges(selected, lastApplied, fullApply, unconfirmed);
    ApplyResult result;
    GroupSender sender(writeReport, result);
    sender.one(SettingsGroup::Prologue, prologueReport());
    if (changes.dpi)
        sender.one(SettingsGroup::Dpi, dpiReport(selected));
    if (changes.lighting)
        sender.one(SettingsGroup::Lighting, lightingReport(selected));
    if (changes.polling)
        sender.one(SettingsGroup::Polling, pollingReport(selected),
                   !unconfirmed.polling && !differs(kPolling, selected, lastApplied));
    if (changes.buttons)
        sender.one(SettingsGroup::Buttons, buttonReport(selected));
    for (std::size_t s = 0; s < kButtonCount; ++s) {
        const ButtonBinding& b = selected.buttons[s];
        if (b.functionCode == kFunctionMacro && changes.macros[s])
            sender.group(SettingsGroup::Macro, static_cast<int>(s),
                         [&](auto&& send) { sendMacroPages(b, macroStartPage[s], send); });
    }
    return result;
}

void settleUnconfirmed(ChangeSet& unconfirmed, const ApplyResult& result)
{
    const auto mark = [&](const GroupDelivery& g, bool unknown) {
        switch (g.group) {
        case SettingsGroup::Prologue: break;
        case SettingsGroup::Dpi: unconfirmed.dpi = unknown; break;
        case SettingsGroup::Lighting: unconfirmed.lighting = unknown; break;
        case SettingsGroup::Polling: unconfirmed.polling = unknown; break;
        case SettingsGroup::Buttons: unconfirmed.buttons = unknown; break;
        case SettingsGroup::Macro: unconfirmed.macros[static_cast<std::size_t>(g.button)] = unknown; break;
        }
    };
    for (const GroupDelivery& g : result.sent)
        if (g.delivery == Delivery::Sent)
            mark(g, false);
    // A group that was never tried, or that no connection could take, was left as it was.
    for (const GroupDelivery& g : result.notSent)
        if (g.attempted && (g.delivery == Delivery::NotAcknowledged || g.delivery == Delivery::WriteFailed ||
                            g.delivery == Delivery::DeviceGone))
            mark(g, true);
}

void recordDelivered(const ApplyResult& result, const ProfileConfig& sent, ProfileConfig& last)
{
    for (const GroupDelivery& g : result.sent) {
        switch (g.group) {
        case SettingsGroup::Prologue: break;
        case SettingsGroup::Dpi: copyInto(kDpi, last, sent); break;
        case SettingsGroup::Lighting: copyInto(kLighting, last, sent); break;
        case SettingsGroup::Polling: copyInto(kPolling, last, sent); break;
        case SettingsGroup::Buttons: {
            // The button report carries the functions; each macro's pages are a group of their
            // own, and one that did not arrive stays pending.
            const auto before = last.buttons;
            last.buttons = sent.buttons;
            for (const GroupDelivery& m : result.notSent)
                if (m.group == SettingsGroup::Macro)
                    copyInto(kMacro, last.buttons[static_cast<std::size_t>(m.button)],
                             before[static_cast<std::size_t>(m.button)]);
            break;
        }
        case SettingsGroup::Macro:
            if (!result.wasSent(SettingsGroup::Buttons))
                copyInto(kMacro, last.buttons[static_cast<std::size_t>(g.button)],
                         sent.buttons[static_cast<std::size_t>(g.button)]);
            break;
        }
    }
}

} // namespace kestrova
