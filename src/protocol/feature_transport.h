#pragma once
// Carries one report to the mouse, asks the mouse to prepare a report, and reads a report back,
// over the best connection that is up: cable, then 2.4 GHz receiver, then Bluetooth (the 4 kHz
// receivers take queries and reads only). The pauses are part of the protocol: the mouse needs
// them between reports.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/clock.h"
#include "protocol/ble_writer.h"
#include "protocol/cable_library.h"
#include "protocol/connection_mode.h"
#include "protocol/hid_api.h"
#include "protocol/input_handoff.h"
#include "protocol/job_results.h"
#include "protocol/report_frame.h"

namespace kestrova {

namespace transport_timing {
inline constexpr Milliseconds kCableWritePause{300};
inline constexpr Milliseconds kReceiverWritePause{500};
inline constexpr Milliseconds kBleWritePause{500};
inline constexpr Milliseconds kQueryPause{100};
inline constexpr int kCableWriteAttempts = 5;
inline constexpr int kReceiverWriteAttempts = 5;
// A Bluetooth write that fails is tried again, as the other connections' writes are (the mouse
// gives no acknowledgement there, so only the write's own result counts), but no new attempt
// starts once the report has taken as long as one over the receiver may.
inline constexpr int kBleWriteAttempts = 3;
inline constexpr Milliseconds kBleWriteWindow = kReceiverWritePause * kReceiverWriteAttempts;
inline constexpr int kQuerySendAttempts = 10;
// How long one read of a 4 kHz receiver may wait for its report, so that a silent receiver
// cannot stall the worker.
inline constexpr int kReceiverReadTimeoutMs = 1000;
} // namespace transport_timing

inline constexpr std::size_t kMacroChunkSize = 64;
inline constexpr std::size_t kMacroChunkPayload = 60;
using MacroChunk = std::array<std::uint8_t, kMacroChunkSize>;

// Chunk k (0, 1, 2) of a 131-byte macro page, as the cable and the 2.4 GHz receiver take it.
MacroChunk macroPageChunk(std::span<const std::uint8_t> page, int k);

// A query request's outcome: true when the mouse said the report is ready to read. delivery
// says whether the request itself went out (Sent) or could not be sent at all.
struct QueryRequestResult {
    bool ready = false;
    Delivery delivery = Delivery::Sent;
    explicit operator bool() const { return ready; }
};

class FeatureTransport {
public:
    // cable, hid and ble may be null: that path is then never taken. With a hand-off, a 4 kHz
    // reply on a collection that a listener reads is taken from that listener.
    FeatureTransport(ConnectionMode& mode, Clock& clock, CableLibrary* cable, HidApi* hid, BleWriter* ble,
                     InputHandoff* handoff = nullptr);

    // A job begins: each connection gets its full retries again.
    void startJob() { receiverUnconfirmed_ = false; }
    // True only when the report reached the mouse; otherwise the result says why not. A
    // connection that goes away during the write ends it at once. Once the mouse has confirmed
    // nothing through the receiver for a whole report, the job's further reports go over
    // Bluetooth at once when it is up, else through the receiver once each (with its pause), so
    // that a mouse that confirms nothing costs every report its five retries only once a job.
    WriteResult writeReport(std::span<const std::uint8_t> report);
    QueryRequestResult sendQueryRequest(std::uint8_t id, std::uint8_t length, std::uint8_t value);
    // Reads the report whose id the caller put in byte 0. buffer must hold at least 64 bytes
    // (a receiver read fills 64); length is the report's length. A read that brings fewer than
    // length bytes is no answer.
    bool readReport(std::span<std::uint8_t> buffer, std::size_t length);
    // Some connection that reports can be read from is up.
    bool readPathUp() const;

private:
    bool cableOpen() const;
    bool receiver24Up() const;
    WriteResult writeThroughCable(std::span<const std::uint8_t> report);
    WriteResult writeThroughReceiver(std::span<const std::uint8_t> report);
    WriteResult sendThroughReceiver(std::span<const std::uint8_t> report, int attempts);
    WriteResult writeThroughBluetooth(std::span<const std::uint8_t> report);
    bool readThrough4k(HidHandle handle, std::span<std::uint8_t> buffer, std::size_t length);
    int read4k(HidHandle handle, std::span<std::uint8_t> report);

    ConnectionMode& mode_;
    Clock& clock_;
    CableLibrary* cable_;
    HidApi* hid_;
    BleWriter* ble_;
    InputHandoff* handoff_;
    // Only the worker writes, one job at a time.
    bool receiverUnconfirmed_ = false;
};

} // namespace kestrova
