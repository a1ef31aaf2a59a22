// A hook module with only two of the seven exports; each counts its calls, so a test sees which
// entries the program used.

#include <atomic>

namespace kestrova::test {

namespace {

std::atomic<int> calls{0};

} // namespace

extern "C" {

__attribute__((visibility("default"))) int enablehook(int) { return ++calls, 1; }
__attribute__((visibility("default"))) int installmousehook(void) { return ++calls, 1; }
__attribute__((visibility("default"))) int partial_module_calls(void) { return calls; }

} // extern "C"

} // namespace kestrova::test
