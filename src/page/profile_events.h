#pragma once
// What the page tells beyond its window about the profiles, for the application rules.

#include <functional>
#include <string>

namespace kestrova {

struct ProfileEvents {
    std::function<void(const std::u16string& from, const std::u16string& to)> renamed;
    std::function<void(const std::u16string& name)> deleted;
    // The user picked a profile in the list.
    std::function<void()> chosenByHand;
};

} // namespace kestrova
