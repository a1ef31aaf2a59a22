#pragma once
// Waiting for another thread without sleeping: the condition is asked again and again, with the
// processor given up in between, until it holds or a generous real-time bound has passed.

#include <chrono>
#include <thread>

namespace kestrova::test {

template <class Condition>
bool eventually(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace kestrova::test
