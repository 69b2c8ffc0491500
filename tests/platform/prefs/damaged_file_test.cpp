// Opening a damaged preference file: it is kept aside untouched and a fresh store takes over.
// A file that is only busy is not damaged and stays where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs_fixture.h"

namespace dd::test {
namespace {

class DamagedFileTest : public PrefsTest {
protected:
    // The moved-aside main files, "prefs.sqlite.damaged-..." without the -wal/-shm suffixes.
    std::vector<fs::path> KeptFiles() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            bool journal = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("prefs.sqlite.damaged-") && !journal) kept.push_back(entry.path());
        }
        return kept;
    }
};

// A healthy store several pages long.
void WriteRealStore(const fs::path& file) {
    auto store = PrefStore::Open(file);
    ASSERT_TRUE(store);
    for (int i = 0; i < 300; ++i) {
        store->SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    }
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const Damage kDamages[] = {
    {"not a database",
     [](const fs::path& file) {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "this is not a database\n";
         WriteBytes(file, text);
         WriteBytes(file.string() + "-wal", "stale journal");
         WriteBytes(file.string() + "-shm", "stale index");
     }},
    {"truncated",
     [](const fs::path& file) {
         WriteRealStore(file);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"header overwritten",
     [](const fs::path& file) {
         WriteRealStore(file);
         std::string bytes = ReadBytes(file);
         bytes.replace(0, 16, "garbage garbage!");
         WriteBytes(file, bytes);
     }},
    {"prefs table of another shape",
     [](const fs::path& file) {
         RawExec(file,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); "
                 "INSERT INTO prefs VALUES('Money', 5)");
     }},
    {"some other database",
     [](const fs::path& file) { RawExec(file, "CREATE TABLE scores(level INTEGER)"); }},
};

TEST_F(DamagedFileTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        lines_.clear();
        damage.make(File());
        if (HasFatalFailure()) return;
        const std::string original = ReadBytes(File());
        const bool hadWal = fs::exists(File().string() + "-wal");

        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->HasKey("key1"));
        EXPECT_FALSE(store->HasKey("Money"));
        EXPECT_TRUE(store->SetInt("Money", 42));
        EXPECT_EQ(store->GetInt("Money"), 42);
        store.reset();
        EXPECT_EQ(PrefStore::Open(File())->GetInt("Money"), 42);

        std::vector<fs::path> kept = KeptFiles();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(ReadBytes(kept[0]) == original);  // no dump of the bytes on failure
        if (hadWal) {
            // The -shm is only an index SQLite rebuilds from the -wal; it moves along, but its
            // bytes may have been rebuilt while the file was checked.
            EXPECT_EQ(ReadBytes(kept[0].string() + "-wal"), "stale journal");
            EXPECT_TRUE(fs::exists(kept[0].string() + "-shm"));
        }
        EXPECT_EQ(CountLines({File().string(), "damaged", kept[0].string()}), 1) << AllLines();
    }
}

// Two damaged files in the same second must not overwrite one another.
TEST_F(DamagedFileTest, EveryDamagedFileIsKept) {
    for (const char* text : {"first garbage", "second garbage", "third garbage"}) {
        WriteBytes(File(), std::string(text) + std::string(1000, '#'));
        ASSERT_TRUE(PrefStore::Open(File()));
    }
    std::vector<std::string> contents;
    for (const fs::path& kept : KeptFiles()) contents.push_back(ReadBytes(kept).substr(0, 5));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "secon", "third"}));
}

TEST_F(DamagedFileTest, DirectoryInPlaceOfTheFileIsMovedAside) {
    fs::create_directories(File() / "inside");
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetString("Version", "0"));
    std::vector<fs::path> kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(fs::is_directory(kept[0] / "inside"));
}

// Another process holding the file locked says nothing about its contents: the store fails to
// open (after the busy timeout) and leaves the file alone.
TEST_F(DamagedFileTest, LockedFileIsLeftAlone) {
    {
        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        store->SetInt("Money", 9);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "UPDATE prefs SET value = value; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    EXPECT_EQ(PrefStore::Open(File()), nullptr);
    EXPECT_TRUE(KeptFiles().empty());
    EXPECT_EQ(CountLines({"cannot open", File().string()}), 1) << AllLines();

    sqlite3_close(holder);
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Money"), 9);
}

}  // namespace
}  // namespace dd::test
