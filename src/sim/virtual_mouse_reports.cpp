// The virtual mouse taking reports from the computer and sending its answers, acknowledgements
// and status packets back.

#include "sim/virtual_mouse.h"

namespace kestrova {

// Picks the parser by connection and leaves replies and acknowledgements to deliver(), which holds
// mutex_ during the call.
IntakeVerdict VirtualMouse::route(const SimLink& link, ConstBytes report)
{
    if (is4k(link.kind))
        return takeReceiver4kReport(report);
    if (link.kind == Link::Bluetooth)
        return takeWholeReport(state_, report, true);
    ReceiverSlot* r = slot(link.receiver);
    // The slot is only dereferenced for a link other than the cable, and that relies on deliver()
    // having checked present() and mouseBehind() first. Each connection has its own assembler, so
    // macro chunks arriving over two links do not mix.
    MacroChunkAssembler& chunks = link.kind == Link::Cable ? cableChunks_ : r->chunks;
    if (!report.empty() && report[0] == sim_report::kMacroPage)
        return chunks.take(state_, report);
    IntakeVerdict verdict = takeWholeReport(state_, report, false);
    if (!report.empty() && report[0] == sim_report::kQuery && !verdict.accepted) {
        // A refused query leaves nothing to read.
        Prepared& prepared = link.kind == Link::Cable ? cablePrepared_ : r->prepared;
        prepared = {};
    }
    return verdict;
}

void VirtualMouse::setCatchUp(std::function<void()> catchUp)
{
    std::lock_guard lock(catchUpMutex_);
    catchUp_ = std::move(catchUp);
}

// Before mutex_: the callbacks it runs take it.
void VirtualMouse::catchUp()
{
    // The lock is held during the callback and is not recursive, so the callback must not come
    // back into setCatchUp(), deliver() or featureRead() on this thread.
    std::lock_guard lock(catchUpMutex_);
    if (catchUp_)
        catchUp_();
}

// The checks run from the outside in: connection, write fault, unplugging, mouse behind the
// receiver, and only then the report itself. The first three give false; a report that is refused,
// or that no mouse hears, still gives true.
bool VirtualMouse::deliver(SimLink link, ConstBytes report)
{
    catchUp();
    Outbox out;
    bool carried = true;
    {
        std::lock_guard lock(mutex_);
        if (!present(link)) {
            logEntry(link, Outcome::Lost, "report", "not connected", report);
            return false;
        }
        // With a count of 2 the next two writes on a present link fail and the third goes on. A
        // negative count is not decremented, so it lasts until cleared. Writes failed here do not
        // count towards unplugAfter.
        if (faults_.failWrites != 0) {
            if (faults_.failWrites > 0)
                --faults_.failWrites;
            logEntry(link, Outcome::Lost, "report", "the write failed", report);
            return false;
        }
        // Starting from 2, two transfers pass and the third finds 0. The value goes back to -1 so
        // that the fault strikes once. There is no early return, because flush() must still run
        // what pull() has put in the outbox.
        if (faults_.unplugAfter == 0) {
            faults_.unplugAfter = -1;
            logEntry(link, Outcome::Lost, "report", "pulled out during the write", report);
            pull(link, out);
            carried = false;
        } else if (!mouseBehind(link)) {
            if (faults_.unplugAfter > 0)
                --faults_.unplugAfter;
            logEntry(link, Outcome::Lost, "report", powered_ ? "no mouse paired with this receiver" : "the mouse is off",
                     report);
        } else {
            if (faults_.unplugAfter > 0)
                --faults_.unplugAfter;
            IntakeVerdict v = route(link, report);
            logEntry(link, v.accepted ? Outcome::Accepted : Outcome::Refused, v.what, v.reason, report);
            if (v.accepted && v.query)
                prepareAnswer(link, *v.query, report, out);
            // On this link each refusal is acknowledged, but among accepted reports only settings
            // writes are; an accepted query is answered through featureRead() instead.
            if (link.kind == Link::Receiver24 && (v.settingsWrite || !v.accepted))
                sendAck(out, link.receiver, v.accepted);
        }
    }
    flush(out);
    return carried;
}

// Cable and 2.4 GHz answers are stored until featureRead() fetches them, while the other links
// have theirs pushed to the observers. The caller holds mutex_.
void VirtualMouse::prepareAnswer(const SimLink& link, const QueryRequest& query, ConstBytes request, Outbox& out)
{
    const Milliseconds delay = faults_.answerDelay;
    const bool never = faults_.noAnswers;
    if (link.kind == Link::Cable || link.kind == Link::Receiver24) {
        Prepared& p = link.kind == Link::Cable ? cablePrepared_ : slot(link.receiver)->prepared;
        const Milliseconds now = clock_.now();
        // Asked again for the report it is preparing or has ready, the mouse keeps to the time
        // it first gave: a repeated request neither starts the preparation over nor throws the
        // answer away.
        const bool sameReport = p.query && p.query->id == query.id;
        p.query = query;
        p.never = never;
        // The content is refreshed even when the time is kept. With a delay of 50 ms, a query at
        // 100 is ready at 150, and the same query repeated at 130 is still ready at 150, not 180.
        p.reply = featureReply(state_, query.id);
        if (!sameReport)
            p.readyAt = now + delay;
        return;
    }
    std::vector<std::vector<std::uint8_t>> replies;
    if (link.kind == Link::Bluetooth)
        replies.push_back(bluetoothReply(state_));
    else {
        // The receiver first echoes the request, then passes on the mouse's reply.
        replies.push_back(receiver4kReport(request));
        replies.push_back(receiver4kReport(featureReply(state_, query.id)));
    }
    // This drops the receiver's echo of the request as well as the reply.
    if (never)
        return;
    // The link is captured by value because the lambda may run long after this call has returned.
    auto send = [this, link](Outbox& o, std::vector<std::vector<std::uint8_t>> all) {
        for (auto& r : all) {
            if (link.kind == Link::Bluetooth)
                sendToBluetooth(o, std::move(r));
            else
                sendToReceiver(o, link.receiver, CollectionRole::Output, std::move(r));
        }
    };
    if (delay == Milliseconds{0}) {
        send(out, std::move(replies));
        return;
    }
    // The reply bytes are fixed now, so a late answer shows the state at the time of the query.
    // Whether the connection is still up is checked when it is sent. The callback needs its own
    // lock and outbox, as the caller's are gone by then.
    schedule(delay, [this, send, replies] {
        Outbox o;
        {
            std::lock_guard lock(mutex_);
            send(o, replies);
        }
        flush(o);
    });
}

std::optional<std::vector<std::uint8_t>> VirtualMouse::featureRead(SimLink link, std::uint8_t id)
{
    catchUp();
    std::lock_guard lock(mutex_);
    if (link.kind != Link::Cable && link.kind != Link::Receiver24)
        return std::nullopt;
    if (!present(link) || !mouseBehind(link))
        return std::nullopt;
    const Prepared& p = link.kind == Link::Cable ? cablePrepared_ : slot(link.receiver)->prepared;
    std::vector<std::uint8_t> reply;
    // The acknowledgement can be read at once, even while the answer is delayed or withheld.
    if (id == sim_report::kQuery) {
        reply = queryAcknowledgement(p.query);
    } else {
        // Only the report last asked for can be read, and not before its time. Reading does not
        // use it up, so a second read gives the same bytes.
        if (!p.query || p.query->id != id || p.never || clock_.now() < p.readyAt)
            return std::nullopt;
        reply = p.reply;
    }
    if (faults_.shortReads)
        reply.resize(reply.size() / 2);
    recordSent(link, reply);
    return reply;
}

bool VirtualMouse::shortReads() const
{
    std::lock_guard lock(mutex_);
    return faults_.shortReads;
}

// ---- what the mouse sends

void VirtualMouse::sendToReceiver(Outbox& out, int id, CollectionRole role, std::vector<std::uint8_t> report)
{
    const ReceiverSlot* r = slot(id);
    // Checked at the moment of sending, so a delayed answer or acknowledgement is dropped, and not
    // recorded, if the receiver was unplugged or the mouse switched off in the meantime.
    if (!r || !r->info.plugged || !r->info.linked || !powered_ || faults_.silent)
        return;
    // Must come before the next statement, which moves the report into the queued call.
    recordSent(SimLink{r->info.kind, id}, report);
    post(out, [id, role, report = std::move(report)](MouseObserver& o) { o.receiverReport(id, role, report); });
}

void VirtualMouse::sendToBluetooth(Outbox& out, std::vector<std::uint8_t> value)
{
    if (!bluetoothUp_ || faults_.silent)
        return;
    recordSent(SimLink{Link::Bluetooth, -1}, value);
    post(out, [value = std::move(value)](MouseObserver& o) { o.bluetoothNotification(value); });
}

void VirtualMouse::sendAck(Outbox& out, int receiverId, bool accepted)
{
    if (faults_.dropAcks)
        return;
    // The packet reports success only when the write was accepted and the refuseAcks fault is off.
    auto report = statusInputReport(writeAckPacket(accepted && !faults_.refuseAcks));
    if (ackDelay_ == Milliseconds{0}) {
        sendToReceiver(out, receiverId, CollectionRole::Input, std::move(report));
        return;
    }
    schedule(ackDelay_, [this, receiverId, report] {
        Outbox o;
        {
            std::lock_guard lock(mutex_);
            sendToReceiver(o, receiverId, CollectionRole::Input, report);
        }
        flush(o);
    });
}

// The packet is built anew for each link because its content may depend on the link kind.
// Receivers and Bluetooth are not checked here, since the two send functions skip those that are
// down. The caller holds mutex_.
void VirtualMouse::broadcast(Outbox& out, const std::function<DeviceStatusPacket(Link)>& packetFor)
{
    if (cablePlugged_ && !faults_.silent) {
        const DeviceStatusPacket p = packetFor(Link::Cable);
        recordSent(SimLink{Link::Cable, -1}, statusNotification(p));
        post(out, [p](MouseObserver& o) { o.cableStatus(p); });
    }
    for (const ReceiverSlot& r : receivers_)
        sendToReceiver(out, r.info.id, CollectionRole::Input, statusInputReport(packetFor(r.info.kind)));
    sendToBluetooth(out, statusNotification(packetFor(Link::Bluetooth)));
}

} // namespace kestrova
