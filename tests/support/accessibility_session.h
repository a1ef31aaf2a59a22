#pragma once
// An accessibility bus of the test's own, with the accessibility registry on it, and a session
// bus of its own that tells programs where it is: a program started afterwards serves its
// windows there, to be read with accessibleTree. Both buses have configurations of their own
// that name no service folder, so nothing the machine has installed starts, and nothing is
// shared with another test or the user's session. Every process it starts is ended by its pid
// when it goes, whether the test passed or not.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/private_bus.h"

namespace kestrova::test {

class AccessibilitySession {
public:
    // folder: a folder of the test's own for the accessibility bus's socket and the helpers' home.
    explicit AccessibilitySession(const std::filesystem::path& folder);
    AccessibilitySession(const AccessibilitySession&) = delete;
    AccessibilitySession& operator=(const AccessibilitySession&) = delete;

    // Empty when ready, else what went wrong.
    const std::string& problem() const { return problem_; }

private:
    // A helper run with a private home and, where given, the accessibility bus's address.
    std::vector<std::string> helper(const std::string& program, std::vector<std::string> args) const;

    std::filesystem::path folder_;
    // Destroyed in reverse: the helpers go before the buses they use.
    PrivateBus session_;
    std::optional<ChildProcess> bus_;
    std::string address_;
    std::optional<ChildProcess> registry_;
    std::optional<ChildProcess> standIn_;
    std::string problem_;
};

} // namespace kestrova::test
