#pragma once
// Arrival and removal of devices, with names in the form the device-change handlers test
// ("...VID_1D57&PID_FA60...", "...VID&02045E_PID&0403...").

#include <functional>
#include <string>

namespace kestrova {

inline constexpr unsigned DBT_DEVICEARRIVAL = 0x8000;
inline constexpr unsigned DBT_DEVICEREMOVECOMPLETE = 0x8004;
inline constexpr unsigned DBT_DEVTYP_DEVICEINTERFACE = 5;

struct DeviceChange {
    unsigned event = DBT_DEVICEARRIVAL;
    unsigned deviceType = DBT_DEVTYP_DEVICEINTERFACE;
    std::string name;
};

class DeviceEvents {
public:
    using Handler = std::function<void(const DeviceChange&)>;
    virtual ~DeviceEvents() = default;
    // The handler may be called on any thread until stop() returns.
    virtual bool start(Handler handler) = 0;
    virtual void stop() = 0;
};

} // namespace kestrova
