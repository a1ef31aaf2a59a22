// The background saver: writes leave the asking thread, coalesce per key while they wait, keep
// the order in which they were last asked for, report failures and are all done before the
// saver goes.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/background_saver.h"

namespace kestrova {
namespace {

// The writes as they ran, and a gate that holds the first one until the test opens it.
class WriteLog {
public:
    BackgroundSaver::Write write(std::string what, bool ok = true)
    {
        return [this, what = std::move(what), ok](std::string& error) {
            std::unique_lock lock(mutex_);
            ran_.push_back(what);
            threads_.push_back(std::this_thread::get_id());
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            if (!ok)
                error = "no room for " + what;
            return ok;
        };
    }
    void waitForFirst()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ran_.empty(); });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> ran() const
    {
        std::lock_guard lock(mutex_);
        return ran_;
    }
    std::vector<std::thread::id> threads() const
    {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::vector<std::string> ran_;
    std::vector<std::thread::id> threads_;
};

TEST(BackgroundSaver, WaitingWritesCoalescePerKeyAndRunInTheOrderLastAskedFor)
{
    WriteLog log;
    BackgroundSaver saver("saver-test");
    saver.request("profiles", log.write("profiles 1"));
    log.waitForFirst();
    // While the first write runs: profiles twice more, the macros between them.
    saver.request("profiles", log.write("profiles 2"));
    saver.request("macros", log.write("macros 1"));
    saver.request("profiles", log.write("profiles 3"));
    log.open();
    saver.flush();

    EXPECT_EQ(log.ran(), (std::vector<std::string>{"profiles 1", "macros 1", "profiles 3"}));
    for (const std::thread::id id : log.threads())
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST(BackgroundSaver, AFailedWriteIsReportedAndTheOthersStillRun)
{
    WriteLog log;
    log.open();
    std::vector<std::string> failures;
    {
        BackgroundSaver saver("saver-test", [&](const std::string& key, const std::string& error) {
            failures.push_back(key + ": " + error);
        });
        saver.request("settings", log.write("settings", false));
        saver.request("profiles", log.write("profiles"));
    }
    // The saver wrote both before it went.
    EXPECT_EQ(log.ran(), (std::vector<std::string>{"settings", "profiles"}));
    EXPECT_EQ(failures, (std::vector<std::string>{"settings: no room for settings"}));
}

} // namespace
} // namespace kestrova
