#include "protocol/feature_transport.h"

#include <algorithm>
#include <optional>

#include "protocol/mouse_description.h"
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

bool FeatureTransport::receiver24Up() const { return hid_ && mode_.receiver24Connected.load(); }

bool FeatureTransport::readPathUp() const
{
    return cableOpen() || (hid_ && (mode_.receiver24Connected.load() || mode_.receiver4kAConnected.load() ||
                                    mode_.receiver4kBConnected.load()));
}

WriteResult FeatureTransport::writeReport(std::span<const std::uint8_t> report)
{
    if (report.empty())
        return {Delivery::WriteFailed};
    if (cableOpen())
        return writeThroughCable(report);
    std::optional<WriteResult> receiver;
    const bool bluetoothUp = mode_.bleConnected.load();
    if (receiver24Up() && !(receiverUnconfirmed_ && bluetoothUp)) {
        receiver = writeThroughReceiver(report);
        if (*receiver)
            return *receiver;
    }
    if (mode_.bleConnected.load())
        return writeThroughBluetooth(report);
    if (receiver)
        return *receiver;
    if (mode_.receiver4kAConnected.load() || mode_.receiver4kBConnected.load())
        return {Delivery::CannotWriteSettings};
    return {Delivery::NotConnected};
}

WriteResult FeatureTransport::writeThroughCable(std::span<const std::uint8_t> report)
{
    if (report[0] == report_id::kMacroPage) {
        // No chunk is sent again: the mouse gives no answer per chunk. A chunk whose transfer
        // failed still means the page did not arrive whole.
        bool allSent = true;
        for (int k = 0; k < 3; ++k) {
            allSent = transferred(cable_->setFeature(macroPageChunk(report, k))) && allSent;
            clock_.sleepFor(kCableWritePause);
        }
        if (!cableOpen())
            return {Delivery::DeviceGone};
        return {allSent ? Delivery::Sent : Delivery::WriteFailed};
    }
    for (int attempt = 0; attempt < kCableWriteAttempts; ++attempt) {
        if (!cableOpen())
            return {Delivery::DeviceGone};
        const bool ok = transferred(cable_->setFeature(report));
        clock_.sleepFor(kCableWritePause);
        if (ok)
            return {Delivery::Sent};
    }
    return {cableOpen() ? Delivery::WriteFailed : Delivery::DeviceGone};
}

// The receiver itself accepts anything; only the mouse's acknowledgement, set by a listener
// thread while we pause, tells that the report arrived.
WriteResult FeatureTransport::writeThroughReceiver(std::span<const std::uint8_t> report)
{
    const WriteResult result = sendThroughReceiver(report, receiverUnconfirmed_ ? 1 : kReceiverWriteAttempts);
    if (result.delivery == Delivery::Sent)
        receiverUnconfirmed_ = false;
    else if (result.delivery == Delivery::NotAcknowledged)
        receiverUnconfirmed_ = true;
    return result;
}

WriteResult FeatureTransport::sendThroughReceiver(std::span<const std::uint8_t> report, int attempts)
{
    mode_.writeAcknowledged.store(false);
    bool anySent = false;
    auto send = [&](std::span<const std::uint8_t> bytes) {
        anySent = transferred(hid_->sendFeatureReport(mode_.receiver24Output.load(), bytes)) || anySent;
    };
    if (report[0] == report_id::kMacroPage) {
        for (int pass = 0; pass < attempts; ++pass) {
            if (!receiver24Up())
                return {Delivery::DeviceGone};
            for (int k = 0; k < 3; ++k) {
                send(macroPageChunk(report, k));
                clock_.sleepFor(kReceiverWritePause);
            }
            if (mode_.writeAcknowledged.load())
                return {Delivery::Sent};
        }
    } else {
        for (int attempt = 0; attempt < attempts; ++attempt) {
            if (mode_.writeAcknowledged.load())
                return {Delivery::Sent};
            if (!receiver24Up())
                return {Delivery::DeviceGone};
            send(report);
            clock_.sleepFor(kReceiverWritePause);
        }
        if (mode_.writeAcknowledged.load())
            return {Delivery::Sent};
    }
    if (!receiver24Up())
        return {Delivery::DeviceGone};
    return {anySent ? Delivery::NotAcknowledged : Delivery::WriteFailed};
}

WriteResult FeatureTransport::writeThroughBluetooth(std::span<const std::uint8_t> report)
{
    // The mouse takes its polling rate from the Bluetooth link itself.
    if (report[0] == report_id::kPolling)
        return {Delivery::NotCarried};
    if (!ble_)
        return {Delivery::NotConnected};
    const Milliseconds start = clock_.now();
    for (int attempt = 0; attempt < kBleWriteAttempts && clock_.now() - start < kBleWriteWindow; ++attempt) {
        if (!mode_.bleConnected.load())
            return {Delivery::DeviceGone};
        const bool ok = ble_->writeReport(report);
        clock_.sleepFor(kBleWritePause);
        if (ok)
            return {Delivery::Sent};
    }
    return {mode_.bleConnected.load() ? Delivery::WriteFailed : Delivery::DeviceGone};
}

QueryRequestResult FeatureTransport::sendQueryRequest(std::uint8_t id, std::uint8_t length, std::uint8_t value)
{
    if (cableOpen() || receiver24Up()) {
        const std::array<std::uint8_t, report_length::kQuery> request{report_id::kQuery, id, length, 0, value, 0, 0, 0};
        clock_.sleepFor(kQueryPause);
        bool sent = false;
        for (int attempt = 0; attempt < kQuerySendAttempts && !sent; ++attempt) {
            if (cableOpen()) {
                sent = transferred(cable_->setFeature(request));
                clock_.sleepFor(kQueryPause);
            } else if (receiver24Up()) {
                sent = transferred(hid_->sendFeatureReport(mode_.receiver24Output.load(), request));
                clock_.sleepFor(kReceiverWritePause);
            } else {
                break;
            }
        }
        // The mouse acknowledges a query with 0xA0, 1 once the report is ready to read.
        ReplyBuffer ack{};
        ack[0] = report_id::kQuery;
        readReport(ack, report_length::kQuery);
        clock_.sleepFor(kQueryPause);
        // A request that never went out cannot have been answered, whatever the read found.
        if (!sent)
            return {false, (cableOpen() || receiver24Up()) ? Delivery::WriteFailed : Delivery::DeviceGone};
        return {ack[1] == 1, Delivery::Sent};
    }
    const bool familyA = mode_.receiver4kAConnected.load();
    if (hid_ && (familyA || mode_.receiver4kBConnected.load())) {
        const ReceiverReport request = receiverQueryFrame(id, length, value);
        const HidHandle output = familyA ? mode_.receiver4kAOutput.load() : mode_.receiver4kBOutput.load();
        // The replies may come before the read starts; the collecting starts before the request.
        if (handoff_)
            handoff_->expect(output);
        hid_->write(output, request);
        clock_.sleepFor(kQueryPause);
        return {true, Delivery::Sent};
    }
    // Bluetooth queries use a request of their own; with nothing connected there is nothing to ask.
    return {true, mode_.bleConnected.load() ? Delivery::Sent : Delivery::NotConnected};
}

int FeatureTransport::read4k(HidHandle handle, std::span<std::uint8_t> report)
{
    if (handoff_) {
        if (const auto taken = handoff_->take(handle, report, Milliseconds{kReceiverReadTimeoutMs}))
            return *taken;
    }
    return hid_->readTimeout(handle, report, kReceiverReadTimeoutMs);
}

bool FeatureTransport::readThrough4k(HidHandle handle, std::span<std::uint8_t> buffer, std::size_t length)
{
    const auto report = buffer.first(kReceiverReportSize);
    // The first read drops a report that was already waiting; the second is the answer.
    read4k(handle, report);
    clock_.sleepFor(kQueryPause);
    // A read that timed out (0) brought nothing, and one shorter than the reply is no answer.
    const int n = read4k(handle, report);
    if (handoff_)
        handoff_->endExpecting(handle);
    return n > 0 && static_cast<std::size_t>(n) >= std::min(length, kReceiverReportSize);
}

bool FeatureTransport::readReport(std::span<std::uint8_t> buffer, std::size_t length)
{
    length = std::min(length, buffer.size());
    // Every path reports how many bytes came; fewer than the reply's length are no answer.
    const auto whole = [length](int n) { return n > 0 && static_cast<std::size_t>(n) >= length; };
    if (cableOpen())
        return whole(cable_->getFeature(buffer.first(length)));
    if (hid_ && buffer.size() >= kReceiverReportSize) {
        if (mode_.receiver4kAConnected.load()) {
            if (readThrough4k(mode_.receiver4kAOutput.load(), buffer, length))
                return true;
        } else if (mode_.receiver4kBConnected.load()) {
            if (readThrough4k(mode_.receiver4kBOutput.load(), buffer, length))
                return true;
        }
    }
    if (receiver24Up())
        return whole(hid_->getFeatureReport(mode_.receiver24Output.load(), buffer.first(length)));
    return false;
}

} // namespace kestrova
