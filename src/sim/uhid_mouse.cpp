#include "sim/uhid_mouse.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/thread_name.h"
#include "sim/device_replies.h"

namespace kestrova {

namespace {

constexpr std::uint16_t kReplyOk = 0;
constexpr std::uint16_t kReplyFailed = EIO;

bool takesFeatureReports(Link kind) { return kind == Link::Cable || kind == Link::Receiver24; }

} // namespace

// One kernel HID device: its /dev/uhid descriptor, which connection it belongs to and which of
// that connection's collections it holds. Closing the descriptor destroys the device.
class UhidMouse::Device {
public:
    Device(int fd, SimLink link, std::vector<CollectionRole> roles) : fd_(fd), link_(link), roles_(std::move(roles)) {}
    ~Device() { ::close(fd_); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    int fd() const { return fd_; }
    const SimLink& link() const { return link_; }
    bool holds(CollectionRole role) const { return std::find(roles_.begin(), roles_.end(), role) != roles_.end(); }
    // A whole event image, or false.
    bool send(const std::vector<std::uint8_t>& image) const
    {
        return ::write(fd_, image.data(), image.size()) == static_cast<ssize_t>(image.size());
    }

private:
    const int fd_;
    const SimLink link_;
    const std::vector<CollectionRole> roles_;
};

UhidMouse::UhidMouse(VirtualMouse& mouse, ReceiverLayout layout, std::string uhidPath)
    : mouse_(mouse), layout_(layout), uhidPath_(std::move(uhidPath))
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        fail(std::string("cannot make the wake-up pipe: ") + std::strerror(errno));
        return;
    }
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    thread_ = std::thread([this] { run(); });
    // Plugging is idempotent, so a plug that the observer sees meanwhile is not made twice.
    mouse_.addObserver(*this);
    if (mouse_.cablePlugged())
        cablePlugged(true);
    for (const ReceiverInfo& r : mouse_.receivers())
        if (r.plugged)
            receiverPlugged(r, true);
    if (mouse_.bluetoothUp())
        bluetoothPresence(true);
}

UhidMouse::~UhidMouse()
{
    mouse_.removeObserver(*this);
    stopping_ = true;
    wake();
    if (thread_.joinable())
        thread_.join();
    std::vector<DevicePtr> gone;
    {
        std::lock_guard lock(mutex_);
        gone.swap(devices_);
    }
    gone.clear();
    if (wakeRead_ >= 0)
        ::close(wakeRead_);
    if (wakeWrite_ >= 0)
        ::close(wakeWrite_);
}

bool UhidMouse::ok() const
{
    std::lock_guard lock(mutex_);
    return error_.empty();
}

std::string UhidMouse::error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

std::size_t UhidMouse::deviceCount() const
{
    std::lock_guard lock(mutex_);
    return devices_.size();
}

void UhidMouse::fail(std::string what)
{
    std::lock_guard lock(mutex_);
    if (error_.empty())
        error_ = std::move(what);
}

void UhidMouse::wake() const
{
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        // A full pipe already wakes the thread.
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);
    }
}

void UhidMouse::plug(const SimLink& link, const std::vector<UhidNode>& nodes)
{
    {
        std::lock_guard lock(mutex_);
        if (std::any_of(devices_.begin(), devices_.end(), [&](const DevicePtr& d) { return d->link() == link; }))
            return;
    }
    std::vector<DevicePtr> made;
    for (const UhidNode& n : nodes) {
        const int fd = ::open(uhidPath_.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            fail("cannot open " + uhidPath_ + ": " + std::strerror(errno));
            return;
        }
        auto device = std::make_shared<Device>(fd, link, n.roles);
        if (!device->send(uhidCreate(n.device))) {
            fail("cannot create the HID device \"" + n.device.name + "\": " + std::strerror(errno));
            return;
        }
        made.push_back(std::move(device));
    }
    {
        std::lock_guard lock(mutex_);
        devices_.insert(devices_.end(), made.begin(), made.end());
    }
    wake();
}

void UhidMouse::unplug(const SimLink& link)
{
    std::vector<DevicePtr> gone;
    {
        std::lock_guard lock(mutex_);
        for (auto it = devices_.begin(); it != devices_.end();) {
            if ((*it)->link() == link) {
                gone.push_back(*it);
                it = devices_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Destroyed now, whoever still holds the descriptor: a removal must not wait for the reader.
    for (const DevicePtr& d : gone)
        d->send(uhidDestroy());
    wake();
}

void UhidMouse::sendInput(const SimLink& link, CollectionRole role, const std::vector<std::uint8_t>& report)
{
    std::vector<DevicePtr> targets;
    {
        std::lock_guard lock(mutex_);
        for (const DevicePtr& d : devices_)
            if (d->link() == link && d->holds(role))
                targets.push_back(d);
    }
    ConstBytes bytes(report);
    if (mouse_.shortReads())
        bytes = bytes.first(bytes.size() / 2);
    for (const DevicePtr& d : targets)
        d->send(uhidInput(bytes));
}

void UhidMouse::cablePlugged(bool plugged)
{
    const SimLink link{Link::Cable, -1};
    if (plugged)
        plug(link, cableNodes());
    else
        unplug(link);
}

void UhidMouse::cableStatus(const DeviceStatusPacket& packet)
{
    sendInput(SimLink{Link::Cable, -1}, CollectionRole::Input, statusInputReport(packet));
}

void UhidMouse::receiverPlugged(const ReceiverInfo& receiver, bool plugged)
{
    const SimLink link{receiver.kind, receiver.id};
    if (plugged)
        plug(link, receiverNodes(receiver.kind, receiver.id, layout_));
    else
        unplug(link);
}

void UhidMouse::receiverReport(int receiver, CollectionRole role, const std::vector<std::uint8_t>& report)
{
    const auto info = mouse_.receiver(receiver);
    if (info)
        sendInput(SimLink{info->kind, receiver}, role, report);
}

void UhidMouse::bluetoothPresence(bool up)
{
    const SimLink link{Link::Bluetooth, -1};
    if (up)
        plug(link, bluetoothNodes());
    else
        unplug(link);
}

void UhidMouse::answer(Device& device)
{
    std::vector<std::uint8_t> image(uhid_layout::kEventSize);
    const ssize_t n = ::read(device.fd(), image.data(), image.size());
    if (n <= 0)
        return;
    const auto request = parseUhidEvent(ConstBytes(image).first(static_cast<std::size_t>(n)));
    if (!request)
        return;
    const SimLink& link = device.link();
    const bool featurePath = device.holds(CollectionRole::Output) && takesFeatureReports(link.kind) &&
                             request->reportType == UhidReportType::Feature;
    switch (request->kind) {
    case UhidRequest::Kind::Output:
        if (device.holds(CollectionRole::Output) && is4k(link.kind) && request->reportType == UhidReportType::Output)
            mouse_.deliver(link, request->data);
        else
            ++refused_;
        return;
    case UhidRequest::Kind::SetReport: {
        const bool taken = featurePath && mouse_.deliver(link, request->data);
        if (!featurePath)
            ++refused_;
        device.send(uhidSetReportReply(request->id, taken ? kReplyOk : kReplyFailed));
        return;
    }
    case UhidRequest::Kind::GetReport: {
        const auto reply = featurePath ? mouse_.featureRead(link, request->reportNumber) : std::nullopt;
        if (!featurePath)
            ++refused_;
        device.send(reply ? uhidGetReportReply(request->id, kReplyOk, *reply)
                          : uhidGetReportReply(request->id, kReplyFailed, {}));
        return;
    }
    case UhidRequest::Kind::Other:
        return;
    }
}

void UhidMouse::run()
{
    nameThisThread("uhid-mouse");
    std::vector<pollfd> fds;
    std::vector<DevicePtr> polled;
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            polled = devices_;
        }
        fds.assign(1, pollfd{wakeRead_, POLLIN, 0});
        for (const DevicePtr& d : polled)
            fds.push_back(pollfd{d->fd(), POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            fail(std::string("poll: ") + std::strerror(errno));
            return;
        }
        if (fds[0].revents & POLLIN) {
            char drained[64];
            while (::read(wakeRead_, drained, sizeof drained) > 0) {
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents & POLLIN)
                answer(*polled[i - 1]);
    }
}

} // namespace kestrova
