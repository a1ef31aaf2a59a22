// Saving a store of 200 profiles (about 20 MB of pro.data) the way the background saver does it
// (temporary file, write, fsync, rename, fsync of the folder), beside what the disk itself takes
// to write and fsync the same number of bytes. The files go to KESTROVA_BENCH_DIR when set, else
// to the current folder, so that the figure is the disk the program's data lives on rather than
// a RAM-backed /tmp.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "profiles/profile_defaults.h"
#include "profiles/profile_store.h"
#include "support/disk_store_files.h"

namespace kestrova::bench {
namespace {

constexpr int kProfiles = 200;

// A folder of its own on the measured disk, removed afterwards.
class BenchFolder {
public:
    BenchFolder()
    {
        const char* base = std::getenv("KESTROVA_BENCH_DIR");
        path_ = std::filesystem::path(base ? base : ".") / ("kestrova-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~BenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::unique_ptr<ProfileStore> storeOf200(const std::filesystem::path& file)
{
    auto store = std::make_unique<ProfileStore>(test::diskFiles(), file);
    for (int i = 0; i < kProfiles; ++i)
        store->appendProfile(defaultProfile(u"Profile " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                            std::u16string(1, static_cast<char16_t>(u'a' + i / 26))));
    return store;
}

void BM_Save200ProfileStore(benchmark::State& state)
{
    const BenchFolder folder;
    const auto store = storeOf200(folder.path() / "pro.data");
    const std::size_t bytes = store->fileImage().size();
    for (auto _ : state) {
        if (!store->save()) {
            state.SkipWithError("the store could not be saved");
            return;
        }
    }
    state.counters["file_mb"] = static_cast<double>(bytes) / 1e6;
}

// The disk's own cost for the same bytes: one write and one fsync of a fresh file.
void BM_WriteAndFsyncSameBytes(benchmark::State& state)
{
    const BenchFolder folder;
    const std::vector<std::uint8_t> image = storeOf200(folder.path() / "pro.data")->fileImage();
    const std::string file = (folder.path() / "plain.bin").string();
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        std::size_t done = 0;
        while (fd >= 0 && done < image.size()) {
            const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        const bool ok = fd >= 0 && done == image.size() && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!ok) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
}

BENCHMARK(BM_Save200ProfileStore)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAndFsyncSameBytes)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kestrova::bench
