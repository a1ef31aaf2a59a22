#pragma once
// The computer's sleep and wake-up as the virtual mouse's control protocol tells them ("suspend",
// "resume"), in place of the login manager.

#include <mutex>
#include <string>

#include "common/sleep_events.h"

namespace kestrova {

class SimSleepEvents final : public SleepEvents {
public:
    bool start(Handler handler) override;
    void stop() override;
    std::string error() const override { return {}; }

    // Calls the handler on this thread; nothing when none is set.
    void announce(SleepEvent event);

private:
    // Held while the handler runs, so that stop() returns only when no call is under way.
    std::recursive_mutex dispatch_;
    std::mutex mutex_;
    Handler handler_;
};

} // namespace kestrova
