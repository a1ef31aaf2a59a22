#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "connection/device_discovery.h"
#include "connection_fakes.h"
#include "sim/sim_hid_api.h"
#include "sim/virtual_mouse.h"

// AddressSanitizer brings its own allocator, which a replacement would fight (GCC names it with
// a macro, clang with a feature).
#if defined(__has_feature)
#define KESTROVA_HAS_FEATURE(name) __has_feature(name)
#else
#define KESTROVA_HAS_FEATURE(name) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || KESTROVA_HAS_FEATURE(address_sanitizer)
#define KESTROVA_COUNT_ALLOCATIONS 0
#else
#define KESTROVA_COUNT_ALLOCATIONS 1
#endif

namespace {
// Counts every allocation of this test program, so that a pass can be shown to make none.
std::atomic<long long> allocations{0};
} // namespace

#if KESTROVA_COUNT_ALLOCATIONS
// The replacement pairs malloc with free on purpose; GCC cannot see that under the sanitizers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace kestrova {
namespace {

TEST(IdlePass, ReadsOnceAndAllocatesNothing)
{
    if (!KESTROVA_COUNT_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    VirtualClock clock;
    VirtualMouse mouse(clock);
    mouse.addReceiver(Link::Receiver24);
    mouse.addReceiver(Link::Receiver4kA);
    SimHidApi sim(mouse, clock);
    ConnectionMode mode;
    test::RecordingSink sink(mode);
    test::RecordingView view;
    test::RecordingTarget target(clock);
    DeviceDiscovery discovery(sim, mode, sink, target, view, nullptr);
    discovery.enumerateAll();
    mouse.setBattery(80);
    discovery.runListenerPasses();
    ASSERT_TRUE(mode.receiver24Connected.load());

    const long long before = allocations.load();
    for (int n = 0; n < 1000; ++n)
        discovery.runListenerPasses();

    EXPECT_EQ(allocations.load(), before);
    EXPECT_EQ(clock.now(), Milliseconds{0});
}

} // namespace
} // namespace kestrova
