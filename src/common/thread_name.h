#pragma once
// Names the calling thread as `top -H`, debuggers and /proc show it. Header-only, so that the
// adapters and the cable module, which link none of the core, name their threads the same way.

#include <pthread.h>

#include <string>

namespace kestrova {

inline void nameThisThread(const std::string& name)
{
    // Linux keeps 15 characters and refuses a longer name outright, so it is cut first.
    constexpr std::size_t kThreadNameLimit = 15;
    pthread_setname_np(pthread_self(), name.substr(0, kThreadNameLimit).c_str());
}

} // namespace kestrova
