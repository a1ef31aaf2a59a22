#pragma once
// The program's own profiles (ms_5/pro.data in its Data folder): while the program runs, the
// tool changes them through its session service; otherwise in the store itself, under the
// stores' lock. The program owns its stores while it runs (its next save would replace what the
// tool wrote), so writing them directly is refused then.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "common/text_lookup.h"
#include "platform/store_lock.h"
#include "profiles/profile_store.h"

namespace kestrova::cli {

// Takes the stores' lock for a read, change and write; nothing when it is held, else the exit
// code with the reason said on err.
std::optional<int> holdStores(StoreLock& lock, std::ostream& err);

// No text is looked up for a store that holds profiles; an empty store gets this name.
class FirstProfileName final : public TextLookup {
public:
    std::u16string text(std::string_view) override { return u"Profile"; }
};

std::vector<std::u16string> storedProfileNames(ProfileStore& store);
// The stored name that names name, case ignored as the window ignores it.
std::optional<std::u16string> profileNamed(const std::vector<std::u16string>& names, const std::string& name);

// button set --profile NAME SLOT FUNCTION, after its words were checked.
int setProgramButton(const std::string& profile, std::size_t slot, const std::string& slotText,
                     const std::string& function, bool direct, std::ostream& out, std::ostream& err);

} // namespace kestrova::cli
