#pragma once
// What the session service asks of the program that owns the mouse and the stores. The program
// implements it over its runtime and its window; every call comes on the UI thread, and the
// jobs' completions may come on the worker thread. A method that fails says why with a named
// error; nothing in it waits for the mouse.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "profiles/app_rules.h"
#include "protocol/profile_config.h"
#include "protocol/worker.h"
#include "service/mouse_state.h"
#include "service/service_errors.h"

namespace kestrova::service {

// A value or the named error that stands in for it.
template <class T>
using Outcome = std::variant<T, Failure>;
struct Done {};

struct MacroSummary {
    std::string name;
    std::uint32_t actionCount = 0;
    std::uint32_t size = 0;
};

struct ReadBackDone {
    ReadBackResult result;
    ProfileConfig record; // the selected profile with what the mouse reported
};

class MouseHost {
public:
    virtual ~MouseHost() = default;

    virtual MouseState state() = 0;

    // A full apply of the selected profile; done is told what reached the mouse.
    virtual void apply(JobDone done) = 0;
    // The mouse's settings read back into the selected profile; done when they have come (over
    // Bluetooth, when the mouse's reply has arrived) or did not.
    virtual void readBack(std::function<void(const ReadBackDone&)> done) = 0;

    // Makes the profile named name (compared as the window compares names) the selected one.
    virtual Outcome<Done> selectProfile(const std::string& name) = 0;
    // The profile in the file becomes the selected one: a profile of the file's name takes its
    // settings, else it is added.
    virtual Outcome<Done> useProfileFile(const std::filesystem::path& path) = 0;
    // Added as a new profile (its name made unique) and selected, as the window's import does.
    virtual Outcome<std::string> importProfile(const std::filesystem::path& path) = 0;
    virtual Outcome<Done> exportProfile(const std::string& name, const std::filesystem::path& path) = 0;
    // Gives button slot (1 to 18) of the profile named profile the function named function
    // ("volume-up", "shortcut:ctrl+f5"), under the window's rule that one of buttons 1 to 16
    // stays a left click. A change to the selected profile is sent as the window's own edit is.
    // Returns the profile's name as the list keeps it.
    virtual Outcome<std::string> setButton(const std::string& profile, std::uint32_t slot, const std::string& function) = 0;

    virtual std::vector<MacroSummary> macros() = 0;
    virtual Outcome<std::string> importMacro(const std::filesystem::path& path) = 0;
    // The macro's name as the list keeps it.
    virtual Outcome<std::string> exportMacro(const std::string& name, const std::filesystem::path& path) = 0;

    // The window in front changed, as a desktop helper reports it. A host that does not follow
    // the focus takes the report and does nothing with it.
    virtual Outcome<Done> focusChanged(const std::string& appId, const std::string& executable, const std::string& title)
    {
        (void)appId, (void)executable, (void)title;
        return Done{};
    }

    // The application rules as the program holds them, and kestrova-ctl's edits of them, which
    // answer with the rules as they then are. A host that keeps no rules refuses with Failed.
    virtual Outcome<AppRules> rules() { return noRules(); }
    virtual Outcome<AppRules> addRule(const std::string& appId, const std::string& profile)
    {
        (void)appId, (void)profile;
        return noRules();
    }
    virtual Outcome<AppRules> removeRule(std::size_t position)
    {
        (void)position;
        return noRules();
    }

protected:
    static Failure noRules() { return {ServiceError::Failed, "this program does not follow the application in front"}; }

    MouseHost() = default;
    MouseHost(const MouseHost&) = default;
    MouseHost& operator=(const MouseHost&) = default;
};

} // namespace kestrova::service
