#pragma once
// The computer going to sleep and waking up. The settings a mouse holds may be gone after a
// wake-up, and the battery history marks the gap; both learn of it here.

#include <functional>
#include <string>

namespace kestrova {

enum class SleepEvent { Suspending, Resumed };

class SleepEvents {
public:
    using Handler = std::function<void(SleepEvent)>;
    virtual ~SleepEvents() = default;
    // The handler may be called on any thread until stop() returns (logind's come through the
    // event loop of the thread that started the source). False when no such events can come
    // (no system bus, no login manager); error() then says why, and the rest of the program
    // works without them.
    virtual bool start(Handler handler) = 0;
    virtual void stop() = 0;
    virtual std::string error() const = 0;
};

} // namespace kestrova
