#pragma once
// A page's profiles on disk in a fresh folder: pro.data and macro.data, loaded as the page loads
// them, and ways to read back what the operations left in the files.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_lookup.h"
#include "macros/macro_list.h"
#include "platform/atomic_file.h"
#include "profiles/profile_store.h"
#include "profiles/shared_profiles.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova::test {

class OpsTexts : public TextLookup {
public:
    std::u16string text(std::string_view key) override { return key == "add_profile_text" ? u"Profile " : u""; }
};

class ProfileOpsTest : public ::testing::Test {
protected:
    ProfileOpsTest()
        : storeFile(ProfileStore::filePathIn(test::diskFiles(), dir.path())),
          macroFile(MacroList::filePathIn(test::diskFiles(), dir.path())),
          profiles(test::diskFiles(), storeFile), macros(test::diskFiles(), macroFile)
    {
        profiles.load(texts);
        // Start-up asks for a full apply; the tests look at what the operations ask for.
        profiles.clearFullApply();
    }

    // Profiles with these names, the first one current, saved.
    void makeProfiles(const std::vector<std::u16string>& names)
    {
        profiles.withLock([&](ProfileStore& store, ProfileConfig&) {
            setWideText(store.profile(0).profileName, names.at(0));
            for (std::size_t i = 1; i < names.size(); ++i)
                store.appendProfile(store.profile(0));
            for (std::size_t i = 1; i < names.size(); ++i)
                setWideText(store.profile(i).profileName, names[i]);
            store.selectProfile(0);
        });
        ASSERT_TRUE(profiles.save());
    }

    void select(std::size_t index)
    {
        profiles.withLock([&](ProfileStore& store, ProfileConfig&) { store.selectProfile(index); });
    }

    std::vector<std::u16string> names()
    {
        return profiles.withLock([](ProfileStore& store, ProfileConfig&) {
            std::vector<std::u16string> out;
            for (const ProfileConfig& p : store.profiles())
                out.push_back(wideText(p.profileName));
            return out;
        });
    }

    std::size_t selected()
    {
        return profiles.withLock([](ProfileStore& store, ProfileConfig&) { return std::size_t{store.selectedProfile()}; });
    }

    std::unique_ptr<ProfileConfig> current()
    {
        return profiles.withLock(
            [](ProfileStore& store, ProfileConfig&) { return std::make_unique<ProfileConfig>(store.selectedRecord()); });
    }

    // What pro.data holds once the background writes are done, loaded into a store of its own.
    std::unique_ptr<ProfileStore> storeOnDisk()
    {
        profiles.flushSaves();
        auto store = std::make_unique<ProfileStore>(test::diskFiles(), storeFile);
        OpsTexts t;
        store->load(t);
        return store;
    }

    // Once the background writes are done.
    std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path)
    {
        profiles.flushSaves();
        auto bytes = readWholeFile(path, 200'000'000);
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    }

    TempDir dir;
    OpsTexts texts;
    std::filesystem::path storeFile;
    std::filesystem::path macroFile;
    SharedProfiles profiles;
    MacroList macros;
};

inline std::vector<std::u16string> namesIn(const ProfileStore& store)
{
    std::vector<std::u16string> out;
    for (const ProfileConfig& p : store.profiles())
        out.push_back(wideText(p.profileName));
    return out;
}

} // namespace kestrova::test
