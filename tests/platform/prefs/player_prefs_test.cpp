// PlayerPrefs: the in-memory map with no store, the current store once set, and detaching.
#include "platform/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs_fixture.h"

namespace dd::test {
namespace {

// Runs the same PlayerPrefs calls against its in-memory map and against an open PrefStore, and
// checks that values set in one do not show up in the other. The store pointer and the map belong
// to no object and outlast a test, so the fixture resets both before and after each one. The
// second test attaches a store, writes through it, destroys it and reopens the file to see what
// reached the disk.
class PlayerPrefsTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // Detaching comes first so that DeleteAll empties the map; with a store still set, the
        // call would go to that store.
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
        PrefsTest::TearDown();
    }
};

TEST_F(PlayerPrefsTest, WithoutAStoreValuesLiveInMemory) {
    EXPECT_EQ(PlayerPrefs::GetInt("TotalUnlockedLevels", 1), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalUnlockedLevels"));

    PlayerPrefs::SetInt("TotalUnlockedLevels", 4);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("Selected", "Ball3");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalUnlockedLevels", 1), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Selected"), "Ball3");
    EXPECT_TRUE(lines_.empty()) << AllLines();

    // Same typing rule as the store.
    EXPECT_EQ(PlayerPrefs::GetString("TotalUnlockedLevels", "d"), "d");
    EXPECT_EQ(CountLines({"'TotalUnlockedLevels'", "stored as int", "read as string"}), 1)
        << AllLines();
    PlayerPrefs::SetString("TotalUnlockedLevels", "x");
    EXPECT_EQ(PlayerPrefs::GetString("TotalUnlockedLevels"), "x");

    PlayerPrefs::DeleteKey("Selected");
    EXPECT_FALSE(PlayerPrefs::HasKey("Selected"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    // No call above touched the disk, Save included.
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PlayerPrefsTest, WithAStoreCallsGoToIt) {
    // Set before a store is attached, so it lands in the map: hidden while the store is current,
    // readable again once the store is gone.
    PlayerPrefs::SetInt("memory only", 1);
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    PlayerPrefs::SetStore(store.get());
    EXPECT_EQ(PlayerPrefs::GetStore(), store.get());

    EXPECT_FALSE(PlayerPrefs::HasKey("memory only"));
    PlayerPrefs::SetInt("Money", 300);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "on disk");
    EXPECT_EQ(store->GetInt("Money"), 300);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "on disk");
    PlayerPrefs::DeleteKey("f");
    EXPECT_FALSE(store->HasKey("f"));

    // Destroying the current store detaches it; PlayerPrefs is back on its map.
    store.reset();
    EXPECT_EQ(PlayerPrefs::GetStore(), nullptr);
    // Money went to the store alone, so the map has no such key and the default comes back.
    EXPECT_EQ(PlayerPrefs::GetInt("Money", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("memory only"), 1);

    auto reopened = PrefStore::Open(File());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("Money"), 300);
    EXPECT_FALSE(reopened->HasKey("memory only"));
}

}  // namespace
}  // namespace dd::test
