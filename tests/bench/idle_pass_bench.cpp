// What one idle listener pass is made of, on the thread's own CPU clock: waking from the 10 ms
// pause, and the read pass that finds nothing (against the virtual receiver, whose read waits the
// way the real-time simulation does or returns at once as on the virtual clock).

#include <benchmark/benchmark.h>

#include <thread>

#include "connection/device_discovery.h"
#include "sim/sim_hid_api.h"
#include "sim/virtual_mouse.h"
#include "support/recording_target.h"

namespace kestrova::bench {
namespace {

class QuietSink final : public StatusSink {
public:
    explicit QuietSink(ConnectionMode& mode) : mode_(mode) {}
    void decodeStatusWord24(std::uint16_t, std::uint16_t) override {}
    void decodeStatusWordBle(std::uint16_t, std::uint16_t) override {}
    void decodeStatusWord4kA(std::uint16_t, std::uint16_t) override {}
    void decodeStatusBytes4kB(std::span<const std::uint8_t>) override {}
    void switch24(bool on) override { mode_.receiver24Connected = on; }
    void set4kConnected(Link, bool) override {}
    void bleSwitch(bool) override {}
    void bleDeviceChange(const DeviceChange&) override {}
    void bleNotification(std::span<const std::uint8_t>) override {}

private:
    ConnectionMode& mode_;
};

using QuietView = NullPageView;

// state.range(0): 1 when the virtual receiver's reads wait as in real time, 0 on the virtual clock.
void BM_IdleReadPass(benchmark::State& state)
{
    VirtualClock clock;
    VirtualMouse mouse(clock);
    mouse.addReceiver(Link::Receiver24);
    SimHidApi hid(mouse, clock);
    hid.setWaiting(state.range(0) != 0 ? SimWaiting::RealTime : SimWaiting::VirtualTime);
    ConnectionMode mode;
    QuietSink sink(mode);
    QuietView view;
    test::RecordingTarget target;
    // No listener clock: the passes run here, one per iteration.
    DeviceDiscovery discovery(hid, mode, sink, target, view, nullptr);
    discovery.enumerateAll();
    mouse.setBattery(80);
    discovery.runListenerPasses();
    if (!mode.receiver24Connected.load()) {
        state.SkipWithError("the receiver did not bind");
        return;
    }
    for (auto _ : state)
        discovery.runListenerPasses();
}

// A thread that does nothing but a 10 ms pause: the floor of a listener that polls every 10 ms.
void BM_TenMillisecondWakeup(benchmark::State& state)
{
    SteadyClock clock;
    for (auto _ : state)
        clock.sleepFor(Milliseconds{10});
}

BENCHMARK(BM_IdleReadPass)->ArgName("real_time_reads")->Arg(1)->Arg(0);
BENCHMARK(BM_TenMillisecondWakeup)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrova::bench
