#include "platform/hidapi/hidraw_hid_api.h"

#include <fcntl.h>
#include <hidapi.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <map>

#include "platform/hidapi/fd_wait.h"
#include "platform/hidapi/hid_instance_key.h"

namespace kestrova {

namespace {

// hidapi takes lengths as size_t but reports them as int.
std::size_t boundedLength(std::size_t size) { return std::min<std::size_t>(size, INT_MAX); }

// hidapi does not keep errno for a failed open; opening the node once more tells why.
int openErrorOf(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return ENOENT;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return EIO;
}

} // namespace

HidrawHidApi::OpenDevice::~OpenDevice() { hid_close(device); }

// The devices close as their last shares go.
HidrawHidApi::~HidrawHidApi() = default;

std::shared_ptr<HidrawHidApi::OpenDevice> HidrawHidApi::deviceOf(HidHandle handle)
{
    std::lock_guard lock(registryMutex_);
    const auto it = devices_.find(handle);
    return it == devices_.end() ? nullptr : it->second;
}

int HidrawHidApi::init()
{
    // hid_exit is left to process end: the cable module uses the same hidapi in this process.
    std::lock_guard lock(registryMutex_);
    return hid_init();
}

std::vector<HidDeviceInfo> HidrawHidApi::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<HidDeviceInfo> found;
    {
        std::lock_guard lock(registryMutex_);
        hid_device_info* list = hid_enumerate(vendorId, productId);
        for (const hid_device_info* d = list; d; d = d->next) {
            HidDeviceInfo info;
            info.path = d->path ? d->path : "";
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.usagePage = d->usage_page;
            info.usage = d->usage;
            info.interfaceNumber = d->interface_number;
            found.push_back(std::move(info));
        }
        hid_free_enumeration(list);
    }
    // A node is listed once per usage; its key is looked up once.
    std::map<std::string, std::string> keys;
    for (HidDeviceInfo& info : found) {
        auto [key, added] = keys.try_emplace(info.path);
        if (added)
            key->second = hidrawNodeInstanceKey(info.path);
        info.instanceKey = key->second;
    }
    return found;
}

HidHandle HidrawHidApi::openPath(const std::string& path)
{
    std::lock_guard lock(registryMutex_);
    hid_device* device = hid_open_path(path.c_str());
    if (!device) {
        lastOpenError_ = openErrorOf(path);
        return 0;
    }
    lastOpenError_ = 0;
    // Handles are never reused, so a stale copy cannot reach a device opened later.
    const HidHandle handle = nextHandle_++;
    UniqueFd input(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    devices_.emplace(handle, std::make_shared<OpenDevice>(device, std::move(input)));
    return handle;
}

void HidrawHidApi::close(HidHandle handle)
{
    std::lock_guard lock(registryMutex_);
    devices_.erase(handle);
}

int HidrawHidApi::setNonblocking(HidHandle handle, bool nonblocking)
{
    const auto d = deviceOf(handle);
    if (!d)
        return -1;
    std::lock_guard lock(d->mutex);
    const int rc = hid_set_nonblocking(d->device, nonblocking ? 1 : 0);
    if (rc == 0)
        d->nonblocking = nonblocking;
    return rc;
}

int HidrawHidApi::readInput(const OpenDevice& d, std::span<std::uint8_t> buffer, int milliseconds,
                            const std::stop_token* stop)
{
    switch (waitReadable(d.input.get(), milliseconds, stop)) {
    case FdWait::TimedOut:
    case FdWait::Stopped:
        return 0;
    case FdWait::Failed:
        return -1;
    case FdWait::Readable:
        break;
    }
    const ssize_t n = ::read(d.input.get(), buffer.data(), buffer.size());
    if (n >= 0)
        return static_cast<int>(n);
    // Another reader of the handle took the report first.
    return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

int HidrawHidApi::read(HidHandle handle, std::span<std::uint8_t> buffer)
{
    const auto d = deviceOf(handle);
    if (!d)
        return -1;
    if (d->input)
        return readInput(*d, buffer, d->nonblocking ? 0 : -1, nullptr);
    if (d->nonblocking) {
        // Another thread reading the same handle takes what is pending; for a poll that is
        // the same as no data, and the poll never waits for it.
        std::unique_lock lock(d->mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return 0;
        return hid_read(d->device, buffer.data(), boundedLength(buffer.size()));
    }
    std::lock_guard lock(d->mutex);
    return hid_read(d->device, buffer.data(), boundedLength(buffer.size()));
}

int HidrawHidApi::readTimeout(HidHandle handle, std::span<std::uint8_t> buffer, int milliseconds)
{
    const auto d = deviceOf(handle);
    if (!d)
        return -1;
    if (d->input)
        return readInput(*d, buffer, milliseconds, nullptr);
    // Held for at most the timeout; a poll of the same handle meanwhile finds it busy.
    std::lock_guard lock(d->mutex);
    return hid_read_timeout(d->device, buffer.data(), boundedLength(buffer.size()), milliseconds);
}

int HidrawHidApi::readUntilStopped(HidHandle handle, std::span<std::uint8_t> buffer, const std::stop_token& stop,
                                   int stopBoundMs)
{
    const auto d = deviceOf(handle);
    if (!d)
        return -1;
    if (d->input)
        return readInput(*d, buffer, -1, &stop);
    return HidApi::readUntilStopped(handle, buffer, stop, stopBoundMs);
}

int HidrawHidApi::write(HidHandle handle, std::span<const std::uint8_t> data)
{
    const auto d = deviceOf(handle);
    if (!d)
        return -1;
    std::lock_guard lock(d->mutex);
    return hid_write(d->device, data.data(), boundedLength(data.size()));
}

int HidrawHidApi::sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> data)
{
    const auto d = deviceOf(handle);
    if (!d)
        return -1;
    std::lock_guard lock(d->mutex);
    return hid_send_feature_report(d->device, data.data(), boundedLength(data.size()));
}

int HidrawHidApi::getFeatureReport(HidHandle handle, std::span<std::uint8_t> buffer)
{
    const auto d = deviceOf(handle);
    if (!d)
        return -1;
    std::lock_guard lock(d->mutex);
    return hid_get_feature_report(d->device, buffer.data(), boundedLength(buffer.size()));
}

} // namespace kestrova
