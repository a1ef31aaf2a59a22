#pragma once
// Waiting for another thread without sleeping: the condition is asked again and again, with the
// processor given up in between, until it holds or a generous real-time bound has passed. A
// test of another process (the program on its X server) asks with a pause in between instead,
// since each ask runs a tool or a socket round trip.

#include <chrono>
#include <thread>

namespace kestrova::test {

template <class Condition>
bool eventually(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(10),
                std::chrono::milliseconds pause = std::chrono::milliseconds(0))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        else
            std::this_thread::yield();
    }
    return true;
}

} // namespace kestrova::test
