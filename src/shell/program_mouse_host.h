#pragma once
// The program as its session service sees it: the runtime's devices, profiles and macros, with
// or without a window. What arrives over the bus changes them as the window's own controls would
// and shows in the window at once when there is one; the window's dialogs are not opened for it (the caller hears of a refusal as
// an error instead). UI thread, but for the jobs' completions.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "profiles/profile_operations.h"
#include "service/mouse_host.h"

namespace kestrova {

class ProgramCore;

class ProgramMouseHost final : public service::MouseHost {
public:
    // program must outlive the host.
    explicit ProgramMouseHost(ProgramCore& program) : program_(program) {}

    service::MouseState state() override;
    void apply(JobDone done) override;
    void readBack(std::function<void(const service::ReadBackDone&)> done) override;
    service::Outcome<service::Done> selectProfile(const std::string& name) override;
    service::Outcome<service::Done> useProfileFile(const std::filesystem::path& path) override;
    service::Outcome<std::string> importProfile(const std::filesystem::path& path) override;
    service::Outcome<service::Done> exportProfile(const std::string& name, const std::filesystem::path& path) override;
    service::Outcome<std::string> setButton(const std::string& profile, std::uint32_t slot,
                                            const std::string& function) override;
    std::vector<service::MacroSummary> macros() override;
    service::Outcome<std::string> importMacro(const std::filesystem::path& path) override;
    service::Outcome<std::string> exportMacro(const std::string& name, const std::filesystem::path& path) override;
    service::Outcome<service::Done> focusChanged(const std::string& appId, const std::string& executable,
                                                 const std::string& title) override;

    service::Outcome<AppRules> rules() override;
    service::Outcome<AppRules> addRule(const std::string& appId, const std::string& profile) override;
    service::Outcome<AppRules> removeRule(std::size_t position) override;

    // A read-back over Bluetooth ends when the mouse's reply arrives (on the Bluetooth thread).
    void readBackEnded(const ReadBackResult& result);

private:
    // Busy while a dialog of the window is open: it works on the lists it was given.
    std::optional<service::Failure> busy() const;
    void show(ProfileOperationResult result);
    std::optional<std::size_t> findProfile(const std::string& name);

    // A read-back's caller, answered once: by the job, by the end the page is told of (over
    // Bluetooth the reply may come before the job has even returned), or by the time limit.
    struct PendingReadBack {
        std::function<void(const service::ReadBackDone&)> done;
        std::atomic<bool> answered{false};
    };
    void answer(const std::shared_ptr<PendingReadBack>& pending, const ReadBackResult& result);

    ProgramCore& program_;
    std::mutex waitingMutex_;
    std::vector<std::shared_ptr<PendingReadBack>> waiting_;
};

} // namespace kestrova
