#pragma once
// The connection flags the transport chooses by, and the handles of the bound receivers. They are
// written by the UI thread, the listeners and the Bluetooth notification thread while the worker
// reads them, so every one is an atomic word.

#include <atomic>

#include "protocol/hid_api.h"

namespace kestrova {

enum WiredState : int { WIRED_NEVER_SEEN = 0, WIRED_OPEN = 1, WIRED_CLOSED = 2 };

struct ConnectionMode {
    std::atomic<int> wiredState{WIRED_NEVER_SEEN};
    std::atomic<int> bleConnected{0};
    std::atomic<int> receiver24Connected{0};
    std::atomic<int> receiver4kAConnected{0};
    std::atomic<int> receiver4kBConnected{0};
    std::atomic<int> anyConnected{0};
    std::atomic<int> writeAcknowledged{0};

    // Handles of the bound receivers; the transport never opens or closes them.
    std::atomic<HidHandle> receiver24Output{0};
    std::atomic<HidHandle> receiver24Input{0};
    std::atomic<HidHandle> receiver4kAOutput{0};
    std::atomic<HidHandle> receiver4kAInput{0};
    std::atomic<HidHandle> receiver4kBOutput{0};
    std::atomic<HidHandle> receiver4kBInput{0};
};

} // namespace kestrova
