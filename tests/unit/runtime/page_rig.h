#pragma once
// A device page core on recording fakes, with one default profile that the mouse is taken to
// hold (lastApplied equals it) and a store file that does not exist until something saves.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "page/device_page_core.h"
#include "page/settings_access.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_store.h"
#include "profiles/shared_profiles.h"
#include "runtime_fakes.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova::test {

struct PageRig {
    TempDir dir;
    std::filesystem::path storeFile = dir / "pro.data";
    ConnectionMode mode;
    SharedProfiles profiles{test::diskFiles(), storeFile};
    RecordingTarget target;
    RecordingView view;
    FakeBleLink ble;
    EventLog cableLog;
    FakeCable cable{cableLog};
    DevicePageCore core{mode, profiles, DevicePagePorts{target, view, &cable, &ble}};

    PageRig()
    {
        profiles.withLock([](ProfileStore& store, ProfileConfig& last) {
            store.appendProfile(defaultProfile(u"Test"));
            last = store.selectedRecord();
        });
    }

    ProfileConfig record()
    {
        return profiles.withLock([](ProfileStore& s, ProfileConfig&) { return s.selectedRecord(); });
    }
    ProfileConfig lastApplied()
    {
        return profiles.withLock([](ProfileStore&, ProfileConfig& last) { return last; });
    }
    template <class Fn>
    void editRecord(Fn&& fn)
    {
        profiles.withLock([&](ProfileStore& s, ProfileConfig&) { fn(s.selectedRecord()); });
    }

    // A change the mouse is known to hold already: record and lastApplied both.
    template <class Fn>
    void setBoth(Fn&& fn)
    {
        profiles.withLock([&](ProfileStore& s, ProfileConfig& last) {
            fn(s.selectedRecord());
            fn(last);
        });
    }

    // Status packets save in the background; these look once the saves are written.
    bool saved()
    {
        profiles.flushSaves();
        return std::filesystem::exists(storeFile);
    }
    // The selected record as pro.data holds it.
    ProfileConfig storedRecord()
    {
        profiles.flushSaves();
        std::ifstream in(storeFile, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return readProfileConfig(ConstBytes(bytes).subspan(store_layout::kRecords));
    }
};

// The view's lines without those of the settings access (controls enabled or disabled, the
// read-only hint), for the cases that are about something else.
inline std::vector<std::string> withoutSettingsAccess(const std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        const bool access = line.starts_with("enable ") || line.starts_with("disable ") ||
                            line.ends_with(" " + std::string(kReadOnlyHint));
        if (!access)
            kept.push_back(line);
    }
    return kept;
}

enum class Route { Cable, Receiver24, Bluetooth, Receiver4kA, Receiver4kB };

// Delivers the packet the way its connection does.
inline void deliver(PageRig& rig, Route route, StatusPacket p)
{
    const auto codeWord = static_cast<std::uint16_t>(p.code << 8 | p.type);
    const auto valueWord = static_cast<std::uint16_t>(p.level << 8 | p.value);
    switch (route) {
    case Route::Cable:
        rig.core.onCableEvent(message::CableStatus{codeWord, valueWord});
        break;
    case Route::Receiver24: rig.core.decodeStatusWord24(codeWord, valueWord); break;
    case Route::Bluetooth: {
        const std::vector<std::uint8_t> n{p.type, p.code, p.value, p.level};
        rig.core.bleNotification(n);
        break;
    }
    case Route::Receiver4kA: rig.core.decodeStatusWord4kA(codeWord, valueWord); break;
    case Route::Receiver4kB: {
        const std::vector<std::uint8_t> report{0x00, p.type, p.code, p.value, p.level, 0x55};
        rig.core.decodeStatusBytes4kB(report);
        break;
    }
    }
}

} // namespace kestrova::test
