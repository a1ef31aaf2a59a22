#pragma once
// SleepEvents from logind: PrepareForSleep(true) before the computer sleeps, PrepareForSleep(false)
// once it is awake again, on the system bus (DBUS_SYSTEM_BUS_ADDRESS when set). The signal comes
// through the event loop of the thread that called start().

#include <memory>
#include <string>

#include "common/sleep_events.h"

namespace kestrova {

class LogindSleepEvents final : public SleepEvents {
public:
    LogindSleepEvents();
    ~LogindSleepEvents() override;
    LogindSleepEvents(const LogindSleepEvents&) = delete;
    LogindSleepEvents& operator=(const LogindSleepEvents&) = delete;

    bool start(Handler handler) override;
    void stop() override;
    std::string error() const override { return error_; }

private:
    struct Bus;
    std::unique_ptr<Bus> bus_;
    std::string error_;
};

} // namespace kestrova
