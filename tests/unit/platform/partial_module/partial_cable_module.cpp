// A cable module that has only some of the seven exports. Those it has report success and count
// their calls, so a test sees whether the program used a half-resolved module.

#include <atomic>

namespace kestrova::test {

namespace {

std::atomic<int> calls{0};

} // namespace

extern "C" {

__attribute__((visibility("default"))) void Set_VIDPID(int, int) { ++calls; }
__attribute__((visibility("default"))) int Open_FeatureDevice(void) { return ++calls, 1; }
__attribute__((visibility("default"))) int SetFeature(const unsigned char*, int) { return ++calls, 1; }
__attribute__((visibility("default"))) int partial_module_calls(void) { return calls; }

} // extern "C"

} // namespace kestrova::test
