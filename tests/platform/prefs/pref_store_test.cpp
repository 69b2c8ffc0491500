// The preference store: values kept across restarts, defaults, typing, and bad stored values.
#include "platform/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <set>
#include <sstream>

#include "platform/core/store_journal.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/prefs_fixture.h"
#include "processes.h"

namespace dd::test {
namespace {

using PrefStoreTest = PrefsTest;

// Hello prefs: open, set, close, open again, read.
TEST_F(PrefStoreTest, ValuesSurviveReopening) {
    // Larger than SQLite's default page of 4096 bytes, so the value cannot fit on one page.
    const std::string bigString(20000, 'x');
    // The length of 3 keeps the NUL and the b after it; built from the literal alone, the string
    // would end at "a".
    const std::string withNul("a\0b", 3);
    {
        // The inner scope destroys this store, so the second Open below reads from the file and
        // not from anything the first one held.
        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->SetInt("Money", 1250));
        EXPECT_TRUE(store->SetInt("min", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store->SetInt("max", std::numeric_limits<int>::max()));
        EXPECT_TRUE(store->SetFloat("third", 1.0f / 3.0f));
        // The smallest positive float, which turns into 0 if it is rounded or flushed on the way
        // to the file or back.
        EXPECT_TRUE(store->SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
        EXPECT_TRUE(store->SetFloat("huge", std::numeric_limits<float>::max()));
        EXPECT_TRUE(store->SetFloat("-inf", -std::numeric_limits<float>::infinity()));
        // SQLite turns a bound NaN into NULL, which the NOT NULL value column refuses, so NaN
        // cannot go in as a plain number.
        EXPECT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_TRUE(store->SetString("object_lock_status", "10000"));
        EXPECT_TRUE(store->SetString("utf8", "Größe ✓"));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetString("nul", withNul));
        EXPECT_TRUE(store->SetString(withNul, "key with a NUL"));
        EXPECT_TRUE(store->SetString("", "empty key"));
        EXPECT_TRUE(store->SetString("big", bigString));
    }
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Money"), 1250);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    // Compared exactly: a form with too few digits would come back as a neighbouring float and
    // fail here.
    EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(store->GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so isnan is needed, and the default of 1.0 tells a lost value
    // from a stored one.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_EQ(store->GetString("object_lock_status"), "10000");
    EXPECT_EQ(store->GetString("utf8"), "Größe ✓");
    // The default differs from the stored value, which shows that an empty string counts as
    // present.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString(withNul), "key with a NUL");
    EXPECT_EQ(store->GetString("a"), "");  // the NUL key is not cut short to "a"
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_EQ(store->GetString("big"), bigString);
    EXPECT_TRUE(lines_.empty()) << AllLines();
}

// A set is on disk when it returns: a child process sets values and is killed (SIGKILL, by the
// store's kill hook) just before or just after one of its writes commits, without closing the
// store, and the parent finds exactly the writes that committed.
TEST_F(PrefStoreTest, SetsSurviveAKilledProcess) {
    DD_NEEDS_PROCESSES();
    struct Case {
        const char* killAt;
        int money;  // 0: not stored
        const char* selected;
    };
    const Case cases[] = {{"3", 778, "Ball2"},
                          {"3:after", 778, "Ball2"},
                          {"3:before", 777, "Ball2"},
                          {"2:before", 777, ""},
                          {"1:before", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killAt);
        fs::remove(File());
        fs::remove(File().string() + "-wal");
        fs::remove(File().string() + "-shm");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("DD_PREFS_KILL_AT_WRITE", c.killAt, 1);
            auto store = PrefStore::Open(File());
            if (store) {
                store->SetInt("Money", 777);
                store->SetString("Selected", "Ball2");
                store->SetInt("Money", 778);
            }
            _exit(1);  // not reached when the hook kills
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // The unclosed connection left its journal behind, so reopening has to recover from it.
        if (c.money) {
            EXPECT_TRUE(fs::exists(File().string() + "-wal"));
        }

        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("Money"), c.money);
        EXPECT_EQ(store->GetString("Selected"), c.selected);
    }
    EXPECT_TRUE(lines_.empty()) << AllLines();
}

TEST_F(PrefStoreTest, DefaultsPresenceAndDeletion) {
    // None of these directories exist yet, so Open has to create the whole chain before it can
    // create the file.
    auto store = PrefStore::Open(PrefsFilePath(dir_ / "not" / "yet" / "there"));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Sound", 1), 1);
    EXPECT_EQ(store->GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("Version", "0"), "0");
    // Asking with a default does not store that default: the key is still absent after the GetInt
    // above.
    EXPECT_FALSE(store->HasKey("Sound"));

    store->SetInt("Sound", 0);
    store->SetInt("SessionCount", 3);
    store->SetString("Version", "1.2");
    EXPECT_TRUE(store->HasKey("Sound"));
    EXPECT_EQ(store->GetInt("Sound", 1), 0);  // a stored 0 is a value, not "absent"

    EXPECT_TRUE(store->DeleteKey("Sound"));
    // Deleting an absent key succeeds too, so the result tells whether the delete failed, not
    // whether something was removed.
    EXPECT_TRUE(store->DeleteKey("never set"));
    EXPECT_FALSE(store->HasKey("Sound"));
    EXPECT_EQ(store->GetInt("Sound", 1), 1);
    EXPECT_TRUE(store->HasKey("SessionCount"));

    // Closes the first store before the file is opened again. With the assignment alone, Open
    // would run while the old store was still alive.
    store.reset();
    store = PrefStore::Open(PrefsFilePath(dir_ / "not" / "yet" / "there"));
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("Sound"));
    EXPECT_EQ(store->GetInt("SessionCount"), 3);
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("SessionCount"));
    EXPECT_FALSE(store->HasKey("Version"));
    EXPECT_TRUE(lines_.empty()) << AllLines();
}

// A key holds one type at a time; a get of another type gives the default and one log line.
TEST_F(PrefStoreTest, GetOfAnotherTypeGivesTheDefault) {
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "7");

    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    EXPECT_EQ(store->GetInt("s", -1), -1);  // "7" is a string, not an int
    EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
    // Three keys, each read as the two other types, make 3 x 2 = 6 lines, one for each read.
    EXPECT_EQ(lines_.size(), 6u) << AllLines();
    EXPECT_EQ(CountLines({"'s'", "stored as string", "read as int"}), 1) << AllLines();

    // A set of another type replaces the value and its type.
    store->SetString("i", "now a string");
    EXPECT_EQ(store->GetString("i"), "now a string");
    // The old 5 is gone along with its type: an int read finds a string and falls back.
    EXPECT_EQ(store->GetInt("i", -1), -1);
}

// Values written by something else (an older build, a hand edit) that do not read as their
// declared type fall back to the default with a line; text that does read is accepted.
TEST_F(PrefStoreTest, StoredValuesThatCannotBeReadGiveTheDefault) {
    { ASSERT_TRUE(PrefStore::Open(File())); }
    struct Case {
        const char* type;
        const char* valueSql;
        const char* read;  // the value read back, or "default"
    };
    // Text must be a number to its last character, so '42' reads as 42 and '42abc' does not.
    // 9999999999 is above the int maximum of 2147483647, and 1e300 is above the float maximum of
    // about 3.4e38. A whole number is accepted for a float, but a number is not accepted for a
    // string.
    const Case cases[] = {
        {"int", "'42'", "42"},
        {"int", "'abc'", "default"},
        {"int", "'42abc'", "default"},
        {"int", "1.5", "default"},
        {"int", "9999999999", "default"},
        {"int", "X'2a'", "default"},
        {"float", "7", "7"},
        {"float", "'2.5'", "2.5"},
        {"float", "'x'", "default"},
        {"float", "1e300", "default"},
        {"string", "5", "default"},
        {"string", "X'00ff'", "default"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The value column has no declared type, so SQLite keeps each literal in the form written
        // here: '42' stays text and 7 stays an integer.
        RawExec(File(), "INSERT INTO prefs VALUES('k" + std::to_string(i) + "', '" + cases[i].type +
                            "', " + cases[i].valueSql + ")");
    }
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.type) + " " + c.valueSql);
        std::string key = "k" + std::to_string(i);
        // Emptied for each row, so the line counts below concern this read alone.
        lines_.clear();
        std::string read;
        if (c.type == std::string("int")) {
            // No row holds -99, so getting it back can only mean that the default was used.
            int value = store->GetInt(key, -99);
            read = value == -99 ? "default" : std::to_string(value);
        } else if (c.type == std::string("float")) {
            float value = store->GetFloat(key, -99.0f);
            std::ostringstream text;
            text << value;
            read = value == -99.0f ? "default" : text.str();
        } else {
            std::string value = store->GetString(key, "default");
            read = value;
        }
        EXPECT_EQ(read, c.read);
        bool fellBack = read == "default";
        // A fallback must log one line naming the key and the declared type. The size check after
        // it makes sure that nothing else was logged, and that an accepted value logs nothing.
        EXPECT_EQ(CountLines({"'" + key + "'", "not a valid", c.type}), fellBack ? 1 : 0)
            << AllLines();
        EXPECT_EQ(lines_.size(), fellBack ? 1u : 0u) << AllLines();
    }
}

// Keys and values are data, never SQL.
TEST_F(PrefStoreTest, SqlLookingKeysAndValuesAreStoredLiterally) {
    // The leading quote would end a string literal if the key were pasted into a statement, and
    // the rest would then run as SQL.
    const std::string key = "'; DROP TABLE prefs; --";
    const std::string value = "x'); DELETE FROM prefs; --";
    {
        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        store->SetInt("Money", 10);
        EXPECT_TRUE(store->SetString(key, value));
        EXPECT_TRUE(store->HasKey(key));
    }
    // Read through a separate connection, so the check does not rely on the store's own reading.
    // The quote character sorts before M in SQLite's default byte order, which puts this key
    // first.
    EXPECT_EQ(RawQuery(File(), "SELECT key, type, value FROM prefs ORDER BY key"),
              key + "|string|" + value + "\nMoney|int|10");
    auto store = PrefStore::Open(File());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString(key), value);
    // The delete must match this one key as data; Money still being there shows that nothing more
    // was removed.
    EXPECT_TRUE(store->DeleteKey(key));
    EXPECT_EQ(store->GetInt("Money"), 10);
}

// Between writes a page's store is its one file, which the page copies whole to IndexedDB; a
// desktop store keeps its WAL beside it.
TEST_F(PrefStoreTest, FileHoldsExactlyThePrefsTableInTheBuildsJournalMode) {
    {
        auto store = PrefStore::Open(File());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("Money", 1));
        std::set<std::string> files;
        for (const auto& entry : fs::directory_iterator(File().parent_path()))
            files.insert(entry.path().filename().string());
        const std::set<std::string> expected =
            std::string_view(store_journal::kMode) == "wal"
                ? std::set<std::string>{"prefs.sqlite", "prefs.sqlite-shm", "prefs.sqlite-wal"}
                : std::set<std::string>{"prefs.sqlite"};
        EXPECT_EQ(files, expected);
    }
    EXPECT_EQ(RawQuery(File(), "SELECT type, name, sql FROM sqlite_master WHERE sql NOT NULL"),
              "table|prefs|CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
              "CHECK(type IN ('int','float','string')), value NOT NULL)");
    EXPECT_EQ(RawQuery(File(), "PRAGMA journal_mode"), store_journal::kMode);
}

}  // namespace
}  // namespace dd::test
