#include "cli/mouse_session.h"

#include <filesystem>

#include "profiles/shared_profiles.h"
#include "protocol/profile_config.h"
#include "service/apply_result_words.h"

namespace kestrova::cli {

namespace {

using namespace std::chrono_literals;

// The cable settles for a second before it opens; a receiver is bound by the mouse's first
// status packet, which it sends every two seconds or so.
constexpr auto kSettleLimit = 2500ms;
constexpr auto kBatteryLimit = 2500ms;

class DirectSession final : public MouseSession {
public:
    explicit DirectSession(std::unique_ptr<DeviceSession> session) : s_(std::move(session)) {}

    std::string_view path() const override { return "direct"; }
    std::vector<std::string> connections() override
    {
        s_->waitForConnectionsToSettle(kSettleLimit);
        return s_->connectionNames();
    }
    BatteryDisplay battery() override
    {
        // The level comes with the mouse's status packets (the page shows "charging" from the
        // cable's arrival until the first one); give one time to come.
        s_->waitForBatteryLevel(kBatteryLimit);
        return s_->battery();
    }
    std::string bluetoothState() override { return s_->bluetoothState(); }
    bool bluetooth() override { return s_->bluetooth(); }
    bool writesOverBluetooth() override { return s_->writesOverBluetooth(); }
    std::optional<ApplyResult> apply(const ProfileConfig& record, const std::string&) override
    {
        return s_->apply(record);
    }
    std::optional<DeviceSession::ReadBack> readBack(const ProfileConfig& into,
                                                    std::chrono::milliseconds bleReplyLimit) override
    {
        return s_->readBack(into, bleReplyLimit);
    }

private:
    std::unique_ptr<DeviceSession> s_;
};

// Over the service, failures of the bus itself (the program went away, no answer in time) end
// the command as a job that did not end.
class ProgramSession final : public MouseSession {
public:
    explicit ProgramSession(service::ServiceClient client) : client_(std::move(client)) {}

    std::string_view path() const override { return "the running program"; }
    std::vector<std::string> connections() override { return state().connections; }
    BatteryDisplay battery() override
    {
        const service::MouseState s = state();
        BatteryDisplay b;
        if (s.charging)
            b.label = PowerLabel::Charging;
        else if (s.batteryLevel >= 0) {
            b.label = PowerLabel::Level;
            b.level = s.batteryLevel;
            b.progress = s.batteryLevel;
        }
        return b;
    }
    std::string bluetoothState() override { return bluetooth() ? "on" : "off"; }
    bool bluetooth() override
    {
        const auto& c = state().connections;
        return std::find(c.begin(), c.end(), "ble") != c.end();
    }
    bool writesOverBluetooth() override { return state().activeConnection == "ble"; }

    std::optional<ApplyResult> apply(const ProfileConfig&, const std::string& file) override
    {
        std::error_code ec;
        const std::string absolute = std::filesystem::absolute(file, ec).string();
        auto outcome = client_.applyProfileFile(absolute);
        if (auto* result = std::get_if<ApplyResult>(&outcome))
            return *result;
        const service::CallFailure& f = std::get<service::CallFailure>(outcome);
        if (f.apply.notSent.empty())
            return std::nullopt;
        return f.apply;
    }

    std::optional<DeviceSession::ReadBack> readBack(const ProfileConfig& into, std::chrono::milliseconds) override
    {
        auto outcome = client_.readBack();
        DeviceSession::ReadBack back{{}, into};
        if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&outcome)) {
            if (bytes->size() != profile_layout::kSize)
                return std::nullopt;
            // The program read into its current profile: the fields the read-back carries are
            // the mouse's, the rest are the profile's own and stay `into`'s here.
            const ProfileConfig reported = readProfileConfig(*bytes);
            ProfileConfig unused = into;
            mergeReadBack(into, reported, back.record, unused);
            back.result.read = {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting};
            return back;
        }
        const service::CallFailure& f = std::get<service::CallFailure>(outcome);
        if (!f.error)
            return std::nullopt;
        for (const std::string& word : f.groups)
            if (const auto g = service::readGroupOfWord(word))
                back.result.unanswered.push_back(*g);
        if (*f.error != service::ServiceError::NoAnswer)
            back.result.reason = deliveryOf(*f.error);
        if (back.result.unanswered.empty())
            back.result.unanswered = {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting};
        return back;
    }

private:
    service::MouseState state()
    {
        auto outcome = client_.state();
        if (auto* s = std::get_if<service::MouseState>(&outcome))
            return *s;
        return {};
    }
    static Delivery deliveryOf(service::ServiceError e)
    {
        switch (e) {
        case service::ServiceError::ReadOnlyConnection: return Delivery::CannotWriteSettings;
        case service::ServiceError::NotAcknowledged: return Delivery::NotAcknowledged;
        case service::ServiceError::WriteFailed: return Delivery::WriteFailed;
        case service::ServiceError::DeviceGone: return Delivery::DeviceGone;
        default: return Delivery::NotConnected;
        }
    }

    service::ServiceClient client_;
};

} // namespace

std::unique_ptr<MouseSession> directSession(std::unique_ptr<DeviceSession> session)
{
    return std::make_unique<DirectSession>(std::move(session));
}

std::unique_ptr<MouseSession> programSession(service::ServiceClient client)
{
    return std::make_unique<ProgramSession>(std::move(client));
}

} // namespace kestrova::cli
