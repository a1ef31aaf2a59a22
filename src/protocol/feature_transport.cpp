#include "protocol/feature_transport.h"

#include <algorithm>

#include "protocol/report_frame.h"

namespace kestrova {

using namespace transport_timing;

MacroChunk macroPageChunk(std::span<const std::uint8_t> page, int k)
{
    MacroChunk chunk{};
    chunk[0] = report_id::kMacroPage;
    chunk[1] = k < 2 ? 0x40 : 0x0C;
    chunk[2] = page.size() > 2 ? page[2] : 0;
    chunk[3] = static_cast<std::uint8_t>(k);
    // The 128 bytes from byte 3 on, 60 to a chunk; the last chunk carries the remaining 8.
    const std::size_t payloadEnd = std::min<std::size_t>(page.size(), report_length::kMacroPage);
    for (std::size_t i = 0; i < kMacroChunkPayload; ++i) {
        const std::size_t from = kPayloadStart + kMacroChunkPayload * static_cast<std::size_t>(k) + i;
        if (from < payloadEnd)
            chunk[4 + i] = page[from];
    }
    return chunk;
}

FeatureTransport::FeatureTransport(ConnectionMode& mode, Clock& clock, CableLibrary* cable, HidApi* hid,
                                   BleWriter* ble, InputHandoff* handoff)
    : mode_(mode), clock_(clock), cable_(cable), hid_(hid), ble_(ble), handoff_(handoff)
{
}

bool FeatureTransport::cableOpen() const { return cable_ && mode_.wiredState.load() == WIRED_OPEN; }

bool FeatureTransport::writeReport(std::span<const std::uint8_t> report)
{
    if (report.empty())
        return false;
    if (cableOpen())
        return writeThroughCable(report);
    if (hid_ && mode_.dongle24Connected.load()) {
        if (writeThroughReceiver(report))
            return true;
    }
    if (mode_.bleConnected.load())
        return writeThroughBluetooth(report);
    return false;
}

bool FeatureTransport::writeThroughCable(std::span<const std::uint8_t> report)
{
    if (report[0] == report_id::kMacroPage) {
        // Chunks are not checked: the mouse gives no answer per chunk.
        for (int k = 0; k < 3; ++k) {
            cable_->setFeature(macroPageChunk(report, k));
            clock_.sleepFor(kCableWritePause);
        }
        return true;
    }
    for (int attempt = 0; attempt < kCableWriteAttempts; ++attempt) {
        const bool ok = cable_->setFeature(report) != 0;
        clock_.sleepFor(kCableWritePause);
        if (ok)
            return true;
    }
    return false;
}

// The receiver itself accepts anything; only the mouse's acknowledgement, set by a listener
// thread while we pause, tells that the report arrived.
bool FeatureTransport::writeThroughReceiver(std::span<const std::uint8_t> report)
{
    mode_.writeAcknowledged.store(0);
    if (report[0] == report_id::kMacroPage) {
        for (int pass = 0; pass < kReceiverWriteAttempts; ++pass) {
            for (int k = 0; k < 3; ++k) {
                hid_->sendFeatureReport(mode_.dongle24Output.load(), macroPageChunk(report, k));
                clock_.sleepFor(kReceiverWritePause);
            }
            if (mode_.writeAcknowledged.load())
                return true;
        }
        return false;
    }
    for (int attempt = 0; attempt < kReceiverWriteAttempts; ++attempt) {
        if (mode_.writeAcknowledged.load())
            return true;
        hid_->sendFeatureReport(mode_.dongle24Output.load(), report);
        clock_.sleepFor(kReceiverWritePause);
    }
    return mode_.writeAcknowledged.load() != 0;
}

bool FeatureTransport::writeThroughBluetooth(std::span<const std::uint8_t> report)
{
    // The mouse takes its polling rate from the Bluetooth link itself.
    if (report[0] == report_id::kPolling || !ble_)
        return false;
    const bool ok = ble_->writeReport(report);
    clock_.sleepFor(kBleWritePause);
    return ok;
}

bool FeatureTransport::sendQueryRequest(std::uint8_t id, std::uint8_t length, std::uint8_t value)
{
    const bool receiver24 = hid_ && mode_.dongle24Connected.load();
    if (cableOpen() || receiver24) {
        const std::array<std::uint8_t, report_length::kQuery> request{report_id::kQuery, id, length, 0, value, 0, 0, 0};
        clock_.sleepFor(kQueryPause);
        for (int attempt = 0; attempt < kQuerySendAttempts; ++attempt) {
            bool sent;
            if (cableOpen()) {
                sent = cable_->setFeature(request) != 0;
                clock_.sleepFor(kQueryPause);
            } else {
                sent = hid_->sendFeatureReport(mode_.dongle24Output.load(), request) >= 0;
                clock_.sleepFor(kReceiverWritePause);
            }
            if (sent)
                break;
        }
        // The mouse acknowledges a query with 0xA0, 1 once the report is ready to read.
        std::array<std::uint8_t, 200> ack{};
        ack[0] = report_id::kQuery;
        readReport(ack, report_length::kQuery);
        clock_.sleepFor(kQueryPause);
        return ack[1] == 1;
    }
    const bool familyA = mode_.dongle4kAConnected.load() != 0;
    if (hid_ && (familyA || mode_.dongle4kBConnected.load())) {
        std::array<std::uint8_t, kReceiverReportSize> request{};
        request[0] = 0x04;
        request[1] = 0x0C;
        request[2] = report_id::kQuery;
        request[3] = id;
        request[4] = length;
        request[5] = value;
        const std::uint16_t sum = byteSum(std::span<const std::uint8_t>(request).first(10));
        request[10] = static_cast<std::uint8_t>(sum >> 8);
        request[11] = static_cast<std::uint8_t>(sum);
        const HidHandle output = familyA ? mode_.dongle4kAOutput.load() : mode_.dongle4kBOutput.load();
        // The replies may come before the read starts; the collecting starts before the request.
        if (handoff_)
            handoff_->expect(output);
        hid_->write(output, request);
        clock_.sleepFor(kQueryPause);
        return true;
    }
    // Bluetooth queries use a request of their own; with nothing connected there is nothing to ask.
    return true;
}

int FeatureTransport::read4k(HidHandle handle, std::span<std::uint8_t> report)
{
    if (handoff_) {
        if (const auto taken = handoff_->take(handle, report, Milliseconds{kReceiverReadTimeoutMs}))
            return *taken;
    }
    return hid_->readTimeout(handle, report, kReceiverReadTimeoutMs);
}

bool FeatureTransport::readThrough4k(HidHandle handle, std::span<std::uint8_t> buffer)
{
    const auto report = buffer.first(kReceiverReportSize);
    // The first read drops a report that was already waiting; the second is the answer.
    read4k(handle, report);
    clock_.sleepFor(kQueryPause);
    // A read that timed out (0) brought nothing, so it is no answer.
    const bool answered = read4k(handle, report) > 0;
    if (handoff_)
        handoff_->endExpecting(handle);
    return answered;
}

bool FeatureTransport::readReport(std::span<std::uint8_t> buffer, std::size_t length)
{
    length = std::min(length, buffer.size());
    if (cableOpen())
        return cable_->getFeature(buffer.first(length)) != 0;
    if (hid_ && buffer.size() >= kReceiverReportSize) {
        if (mode_.dongle4kAConnected.load()) {
            if (readThrough4k(mode_.dongle4kAOutput.load(), buffer))
                return true;
        } else if (mode_.dongle4kBConnected.load()) {
            if (readThrough4k(mode_.dongle4kBOutput.load(), buffer))
                return true;
        }
    }
    if (hid_ && mode_.dongle24Connected.load())
        return hid_->getFeatureReport(mode_.dongle24Output.load(), buffer.first(length)) >= 0;
    return false;
}

} // namespace kestrova
