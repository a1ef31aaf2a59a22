#include "modules/hiddriver_5/cable_device.h"

#include <hidapi.h>

#include <vector>

#include "modules/hiddriver_5/cable_status.h"

namespace kestrova {

void CableDevice::HidClose::operator()(hid_device_* device) const { hid_close(device); }

CableDevice::~CableDevice()
{
    // Runs when the program unloads the module: the thread must not outlive the code it runs.
    closeMonitor();
    std::lock_guard lock(mutex_);
    closeFeatureLocked();
}

void CableDevice::setVidPid(int vendorId, int productId)
{
    std::lock_guard lock(mutex_);
    vendorId_ = static_cast<std::uint16_t>(vendorId);
    productId_ = static_cast<std::uint16_t>(productId);
}

void CableDevice::openMonitor(MonitorTarget target)
{
    std::unique_ptr<CableMonitor> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(monitor_);
    }
    // Joined outside the lock: its last post may still be on its way to the program.
    old.reset();
    auto monitor = std::make_unique<CableMonitor>(target, vendorId_, productId_);
    std::lock_guard lock(mutex_);
    monitor->readStatusFrom(statusNode_);
    monitor_ = std::move(monitor);
}

void CableDevice::closeMonitor()
{
    std::unique_ptr<CableMonitor> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(monitor_);
    }
    old.reset();
}

int CableDevice::openFeature()
{
    std::lock_guard lock(mutex_);
    // A reopen after a plug event must not keep the handle of the node that went away.
    closeFeatureLocked();
    if (vendorId_ == 0 && productId_ == 0)
        return 0;
    if (hid_init() != 0)
        return 0;
    std::vector<CableCollection> collections;
    hid_device_info* list = hid_enumerate(vendorId_, productId_);
    for (const hid_device_info* d = list; d; d = d->next)
        if (d->path)
            collections.push_back({d->path, d->usage_page, d->usage});
    hid_free_enumeration(list);

    const CablePaths paths = chooseCablePaths(collections);
    if (paths.feature.empty())
        return 0;
    feature_.reset(hid_open_path(paths.feature.c_str()));
    if (!feature_)
        return 0;
    statusNode_ = paths.status;
    if (monitor_)
        monitor_->readStatusFrom(statusNode_);
    return 1;
}

void CableDevice::closeFeature()
{
    std::lock_guard lock(mutex_);
    closeFeatureLocked();
}

void CableDevice::closeFeatureLocked()
{
    feature_.reset();
    statusNode_.clear();
    if (monitor_)
        monitor_->readStatusFrom({});
}

int CableDevice::setFeature(const unsigned char* buffer, int length)
{
    std::lock_guard lock(mutex_);
    if (!feature_ || !buffer || length <= 0)
        return 0;
    return hid_send_feature_report(feature_.get(), buffer, static_cast<std::size_t>(length)) > 0 ? 1 : 0;
}

int CableDevice::getFeature(unsigned char* buffer, int length)
{
    std::lock_guard lock(mutex_);
    if (!feature_ || !buffer || length <= 0)
        return 0;
    // The count tells a whole reply from a short one.
    const int n = hid_get_feature_report(feature_.get(), buffer, static_cast<std::size_t>(length));
    return n > 0 ? n : 0;
}

} // namespace kestrova
