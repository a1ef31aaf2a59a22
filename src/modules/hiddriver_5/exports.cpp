// The seven exports. The interface has no handle, so the module keeps one cable device for the
// process; it is destroyed (its thread stopped) when the module is unloaded.

#include <type_traits>

#include "modules/hiddriver_5/cable_device.h"
#include "modules/hiddriver_5/hiddriver_5.h"

#define KESTROVA_CABLE_EXPORT __attribute__((visibility("default")))

namespace kestrova {

namespace {

CableDevice& cable()
{
    static CableDevice device;
    return device;
}

} // namespace

extern "C" {

KESTROVA_CABLE_EXPORT void Set_VIDPID(int vendorId, int productId) { cable().setVidPid(vendorId, productId); }

KESTROVA_CABLE_EXPORT void Open_DevMonitor(KestrovaPostFn post, void* context, unsigned firstMessage,
                                           unsigned secondMessage)
{
    cable().openMonitor({post, context, firstMessage, secondMessage});
}

KESTROVA_CABLE_EXPORT void Close_DevMonitor(void) { cable().closeMonitor(); }

KESTROVA_CABLE_EXPORT int Open_FeatureDevice(void) { return cable().openFeature(); }

KESTROVA_CABLE_EXPORT void Close_FeatureDevice(void) { cable().closeFeature(); }

KESTROVA_CABLE_EXPORT int SetFeature(const unsigned char* buffer, int length)
{
    return cable().setFeature(buffer, length);
}

KESTROVA_CABLE_EXPORT int GetFeature(unsigned char* buffer, int length) { return cable().getFeature(buffer, length); }

} // extern "C"

// The loader casts the looked-up addresses to these types.
static_assert(std::is_same_v<decltype(&Set_VIDPID), Set_VIDPID_Fn>);
static_assert(std::is_same_v<decltype(&Open_DevMonitor), Open_DevMonitor_Fn>);
static_assert(std::is_same_v<decltype(&Close_DevMonitor), Close_DevMonitor_Fn>);
static_assert(std::is_same_v<decltype(&Open_FeatureDevice), Open_FeatureDevice_Fn>);
static_assert(std::is_same_v<decltype(&Close_FeatureDevice), Close_FeatureDevice_Fn>);
static_assert(std::is_same_v<decltype(&SetFeature), SetFeature_Fn>);
static_assert(std::is_same_v<decltype(&GetFeature), GetFeature_Fn>);

} // namespace kestrova
