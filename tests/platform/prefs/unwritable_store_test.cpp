// A store that cannot be written: its progress is still read, and what the session sets is kept
// in memory so the game stays consistent, while every failed write says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs_fixture.h"

namespace dd::test {
namespace {

using UnwritableStoreTest = PrefsTest;

// Runs `body` in a child process and returns its exit code: the surroundings it changes
// (user id, file size limit) stay out of the test runner.
int InChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Takes away write access to the data dir and the file: another user for root (who may write
// anything), plain permissions otherwise.
bool LoseWriteAccess(const fs::path& dir, const fs::path& file) {
    if (geteuid() == 0) {
        fs::permissions(dir, fs::perms(0755));
        fs::permissions(file, fs::perms(0644));
        return setgid(65534) == 0 && setuid(65534) == 0;
    }
    fs::permissions(file, fs::perms(0444));
    fs::permissions(dir, fs::perms(0555));
    return true;
}

TEST_F(UnwritableStoreTest, AHealthyStoreWithoutWriteAccessIsReadAndTheSessionKeepsItsValues) {
    {
        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("TotalUnlockedLevels", 7));
        ASSERT_TRUE(store->SetInt("Money", 300));
    }
    const std::string before = ReadBytes(File());
    int code = InChild([&] {
        if (!LoseWriteAccess(dir_, File())) return 10;
        auto store = PrefStore::Open(File());
        if (!store) return 11;
        if (!store->ReadOnly()) return 12;
        if (store->GetInt("TotalUnlockedLevels") != 7 || store->GetInt("Money") != 300) return 13;
        if (CountLines({"cannot be written", "read-only"}) != 1) return 14;
        // A won level: the write is refused, yet the session sees the next level and the coins.
        if (store->SetInt("TotalUnlockedLevels", 8)) return 15;
        if (store->SetInt("Money", 350) || store->DeleteKey("Money")) return 16;
        if (store->GetInt("TotalUnlockedLevels") != 8 || store->HasKey("Money")) return 17;
        if (CountLines({"cannot store", "TotalUnlockedLevels", "session only"}) != 1) return 18;
        return 0;
    });
    EXPECT_EQ(code, 0);
    fs::permissions(dir_, fs::perms(0700));
    fs::permissions(File(), fs::perms(0644));
    EXPECT_EQ(ReadBytes(File()), before) << "the file was not left as it was";
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("TotalUnlockedLevels"), 7);
    EXPECT_EQ(store->GetInt("Money"), 300);
}

// A full disk, made by a file size limit: writes fail, Set says so, and Gets see the session's
// values, including after a failed DeleteAll and a later write that did reach the file.
TEST_F(UnwritableStoreTest, WritesOnAFullDiskFailButTheSessionStaysConsistent) {
    {
        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("Money", 100));
    }
    int code = InChild([&] {
        auto store = PrefStore::Open(File());
        if (!store || store->ReadOnly()) return 10;
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{};
        getrlimit(RLIMIT_FSIZE, &none);
        none.rlim_cur = 0;
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 11;
        if (store->SetInt("Money", 150)) return 12;
        if (store->GetInt("Money") != 150) return 13;
        if (store->SetString("Skin", "Cube")) return 14;
        if (store->DeleteAll()) return 15;
        if (store->HasKey("Money") || store->GetString("Skin", "none") != "none") return 16;
        if (store->SetInt("Money", 20)) return 17;
        if (store->GetInt("Money") != 20) return 18;
        if (CountLines({"cannot store", "Money", "session only"}) != 2) return 19;
        return 0;
    });
    EXPECT_EQ(code, 0) << "step that failed";
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Money"), 100);
}

// A failed DeleteAll hides the file's keys for the session; a later write that the file takes
// must still read back.
TEST_F(UnwritableStoreTest, AWriteAfterAFailedDeleteAllReadsBack) {
    {
        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("Money", 100));
        ASSERT_TRUE(store->SetInt("Level", 3));
    }
    int code = InChild([&] {
        auto store = PrefStore::Open(File());
        if (!store) return 10;
        signal(SIGXFSZ, SIG_IGN);
        rlimit any{}, none{};
        getrlimit(RLIMIT_FSIZE, &any);
        none = {0, any.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 11;
        if (store->DeleteAll()) return 12;
        if (setrlimit(RLIMIT_FSIZE, &any) != 0) return 13;
        if (!store->SetInt("Money", 5)) return 14;
        if (store->GetInt("Money") != 5 || store->HasKey("Level")) return 15;
        return 0;
    });
    EXPECT_EQ(code, 0) << "step that failed";
}

}  // namespace
}  // namespace dd::test
