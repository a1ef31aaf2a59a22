#pragma once
// The program's transport, apply and read-back against the virtual mouse on a virtual clock.
// The 2.4 GHz acknowledgements reach writeAcknowledged through a small listener on the clock,
// standing in for the receiver listener: every 10 ms it reads the input collection.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "protocol/apply_profile.h"
#include "protocol/ble_writer.h"
#include "protocol/connection_mode.h"
#include "protocol/feature_transport.h"
#include "protocol/job_results.h"
#include "protocol/profile_config.h"
#include "sim/sim_cable.h"
#include "sim/sim_gatt.h"
#include "sim/sim_hid_api.h"
#include "sim/virtual_mouse.h"

namespace kestrova::test {

enum class Path { Cable, Receiver24, Bluetooth };

std::string pathName(Path path);
inline void PrintTo(Path path, std::ostream* os) { *os << pathName(path); }

// The Bluetooth transport's write, reduced to what the tests need: the first writable 0xFEE3.
class GattReportWriter final : public BleWriter {
public:
    explicit GattReportWriter(GattPort& port) : port_(port) {}
    bool writeReport(std::span<const std::uint8_t> report) override;

private:
    GattPort& port_;
};

// What discovery does when a connection goes: its flag drops.
class RemovalWatch final : public MouseObserver {
public:
    explicit RemovalWatch(ConnectionMode& mode) : mode_(mode) {}
    void receiverPlugged(const ReceiverInfo& receiver, bool plugged) override
    {
        if (!plugged && receiver.kind == Link::Receiver24)
            mode_.receiver24Connected = false;
    }
    void cablePlugged(bool plugged) override
    {
        if (!plugged)
            mode_.wiredState = WIRED_CLOSED;
    }
    void bluetoothPresence(bool up) override
    {
        if (!up)
            mode_.bleConnected = false;
    }

private:
    ConnectionMode& mode_;
};

class MouseBench {
public:
    MouseBench();

    void connect(Path path);
    // Only a 4 kHz receiver of family A.
    void connect4kOnly();
    ApplyResult applyThroughTransport(const ProfileConfig& selected, const ProfileConfig& lastApplied, bool fullApply,
                                      const ChangeSet& unconfirmed = {});
    // Over Bluetooth the answer comes as a notification, decoded into the same record.
    ReadBackResult queryThroughTransport(ProfileConfig& record);
    // Names of the reports the mouse took, in order.
    std::vector<std::string> acceptedReports() const;

    VirtualClock clock;
    VirtualMouse mouse{clock};
    SimCable cable{mouse};
    SimHidApi hid{mouse, clock};
    SimGatt gatt{mouse};
    ConnectionMode mode;
    GattReportWriter bleWriter{gatt};
    FeatureTransport transport{mode, clock, &cable, &hid, &bleWriter};
    int receiverId = -1;
    HidHandle output = 0;
    HidHandle input = 0;

private:
    void listenPass();
    ProfileConfig* bleTarget_ = nullptr;
};

} // namespace kestrova::test
