// kestrova-uhid-mouse: the virtual mouse as kernel HID devices (through /dev/uhid), for trying
// the program and kestrova-ctl against the kernel's HID stack without the hardware. Takes the
// connections as --simulate does and the control lines of --simulate's socket on standard input,
// one reply line each on standard output.
//
//   kestrova-uhid-mouse [--layout one-device|device-per-collection] [CONNECTIONS]

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "sim/simulated_devices.h"
#include "sim/uhid_mouse.h"

int main(int argc, char** argv)
{
    using namespace kestrova;
    ReceiverLayout layout = ReceiverLayout::OneDevice;
    std::string connections = "2.4g";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--layout" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (value == "one-device")
                layout = ReceiverLayout::OneDevice;
            else if (value == "device-per-collection")
                layout = ReceiverLayout::DevicePerCollection;
            else {
                std::cerr << "kestrova-uhid-mouse: --layout takes one-device or device-per-collection\n";
                return 2;
            }
        } else if (!arg.empty() && arg[0] != '-') {
            connections = arg;
        } else {
            std::cerr << "usage: kestrova-uhid-mouse [--layout one-device|device-per-collection] [CONNECTIONS]\n";
            return 2;
        }
    }
    const SimulateOption option = parseSimulateOption(connections);
    if (!option.ok()) {
        std::cerr << "kestrova-uhid-mouse: " << option.error << '\n';
        return 2;
    }
    SimulatedDevices devices(option.connections);
    UhidMouse uhid(devices.mouse(), layout);
    if (!uhid.ok()) {
        std::cerr << "kestrova-uhid-mouse: " << uhid.error() << '\n';
        return 1;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::string reply = devices.handleCommand(line);
        if (!uhid.ok())
            reply = "error: " + uhid.error();
        std::cout << reply << std::endl;
    }
    return 0;
}
