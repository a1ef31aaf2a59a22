#pragma once
// The running program's service as kestrova-ctl calls it: every call waits for its answer
// (the tool has nothing else to do meanwhile) and turns it into a value or a named error.

#include <QDBusConnection>
#include <QDBusMessage>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/mouse_host.h"
#include "service/mouse_state.h"

namespace kestrova::service {

// A failed call: one of our errors (or nothing for the bus's own, such as a program that went
// away), its message, and for an apply the groups that were and were not sent.
struct CallFailure {
    std::optional<ServiceError> error;
    std::string name;
    std::string message;
    ApplyResult apply;
    // For a read-back: the groups the mouse did not answer for ("polling", "dpi", "lighting").
    std::vector<std::string> groups;
};

template <class T>
using CallOutcome = std::variant<T, CallFailure>;

class ServiceClient {
public:
    // The service when its name has an owner on the session bus; nothing otherwise (the
    // program is not started for it).
    static std::optional<ServiceClient> ifRunning(std::chrono::milliseconds callLimit);
    explicit ServiceClient(QDBusConnection bus, std::chrono::milliseconds callLimit);

    CallOutcome<MouseState> state();
    // Waits (bounded) until the program has a connection to the mouse, as the tool would wait
    // for one itself: the program may have started a moment ago. False when none came in time.
    bool waitForConnection(std::chrono::milliseconds limit);
    CallOutcome<ApplyResult> apply();
    CallOutcome<ApplyResult> applyProfileFile(const std::string& absolutePath);
    CallOutcome<ApplyResult> selectProfile(const std::string& name);
    // The selected profile's record after the read-back (a .pro file's bytes).
    CallOutcome<std::vector<std::uint8_t>> readBack();
    // The profile's name as the program keeps it.
    CallOutcome<std::string> setButton(const std::string& profile, std::uint32_t slot, const std::string& function);
    CallOutcome<std::vector<MacroSummary>> macros();
    CallOutcome<std::string> importMacro(const std::string& absolutePath);
    // The macro's name as the program keeps it.
    CallOutcome<std::string> exportMacro(const std::string& name, const std::string& absolutePath);

    // The program's application rules; an edit answers with them as they then are.
    CallOutcome<AppRules> rules();
    CallOutcome<AppRules> addRule(const std::string& appId, const std::string& profile);
    CallOutcome<AppRules> removeRule(std::size_t position);

private:
    QDBusMessage call(const QString& method, const QVariantList& args);
    CallOutcome<ApplyResult> applyCall(const QString& method, const QVariantList& args);

    QDBusConnection bus_;
    int timeoutMs_;
};

} // namespace kestrova::service
