// Batches: changes to several keys reach the file together or not at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/pref_batch.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs_fixture.h"
#include "processes.h"

namespace dd::test {
namespace {

using PrefBatchTest = PrefsTest;

// A purchase as the shop makes it: the coins, the unlock and a cleared key in one batch, applied
// by a process that dies without closing the store. A key changed twice keeps its last change.
TEST_F(PrefBatchTest, ABatchIsOnDiskWholeWhenApplyReturns) {
    DD_NEEDS_PROCESSES();
    {
        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("Money", 50000) && store->SetString("Old", "x"));
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PrefStore::Open(File());
        PrefBatch batch;
        batch.SetInt("Money", 49500).SetInt("ConeIsUnlocked", 1).DeleteKey("Old");
        batch.SetFloat("Twice", 1.5f).SetString("Twice", "last");
        bool ok = store && store->Apply(batch) && store->GetInt("Money") == 49500;
        store.release();  // never closed
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(RawQuery(File(), "SELECT key, type, value FROM prefs ORDER BY key"),
              "ConeIsUnlocked|int|1\nMoney|int|49500\nTwice|string|last");
}

// The file refuses the second change of a batch (a trigger stands in for a full disk between two
// statements): the first change is rolled back too, the session still sees the whole batch, one
// line names the keys, and the store writes normally afterwards.
TEST_F(PrefBatchTest, ABatchTheFileRefusesLeavesNoneOfItInTheFile) {
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("Money", 800));
    RawExec(File(),
            "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'CubeIsUnlocked' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    PrefBatch batch;
    batch.SetInt("Money", 300).SetInt("CubeIsUnlocked", 1);
    EXPECT_FALSE(store->Apply(batch));
    EXPECT_EQ(store->GetInt("Money"), 300);
    EXPECT_EQ(store->GetInt("CubeIsUnlocked"), 1);
    EXPECT_EQ(CountLines({"cannot store 'Money', 'CubeIsUnlocked' together", "refused",
                          "kept for this session only"}),
              1)
        << AllLines();
    EXPECT_EQ(RawQuery(File(), "SELECT key, value FROM prefs ORDER BY key"), "Money|800");

    EXPECT_TRUE(store->SetInt("TotalUnlockedLevels", 3));  // no transaction was left open
    EXPECT_TRUE(store->Apply(PrefBatch().SetInt("Money", 250)));
    EXPECT_EQ(RawQuery(File(), "SELECT key, value FROM prefs ORDER BY key"),
              "Money|250\nTotalUnlockedLevels|3");
    EXPECT_TRUE(store->Apply(PrefBatch()));  // nothing to write
}

}  // namespace
}  // namespace dd::test
