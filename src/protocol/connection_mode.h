#pragma once
// The connection flags the transport chooses by, and the handles of the bound receivers. They are
// written by the UI thread, the listeners and the Bluetooth notification thread while the worker
// reads them, so every one is an atomic word.

#include <atomic>

#include "common/link.h"
#include "protocol/hid_api.h"

namespace kestrova {

enum WiredState : int { WIRED_NEVER_SEEN = 0, WIRED_OPEN = 1, WIRED_CLOSED = 2 };

struct ConnectionMode {
    std::atomic<int> wiredState{WIRED_NEVER_SEEN};
    std::atomic<bool> bleConnected{false};
    std::atomic<bool> receiver24Connected{false};
    std::atomic<bool> receiver4kAConnected{false};
    std::atomic<bool> receiver4kBConnected{false};
    std::atomic<bool> anyConnected{false};
    std::atomic<bool> writeAcknowledged{false};

    // Handles of the bound receivers; the transport never opens or closes them.
    std::atomic<HidHandle> receiver24Output{0};
    std::atomic<HidHandle> receiver24Input{0};
    std::atomic<HidHandle> receiver4kAOutput{0};
    std::atomic<HidHandle> receiver4kAInput{0};
    std::atomic<HidHandle> receiver4kBOutput{0};
    std::atomic<HidHandle> receiver4kBInput{0};

    // The flag of a receiver link (isReceiver).
    std::atomic<bool>& receiverConnected(Link receiver)
    {
        if (receiver == Link::Receiver4kA)
            return receiver4kAConnected;
        if (receiver == Link::Receiver4kB)
            return receiver4kBConnected;
        return receiver24Connected;
    }

    // Whether a link is up; the cable is up while its module is open.
    bool isUp(Link link) const
    {
        switch (link) {
        case Link::Cable: return wiredState.load() == WIRED_OPEN;
        case Link::Receiver24: return receiver24Connected.load();
        case Link::Receiver4kA: return receiver4kAConnected.load();
        case Link::Receiver4kB: return receiver4kBConnected.load();
        case Link::Bluetooth: return bleConnected.load();
        }
        return false;
    }
};

} // namespace kestrova
