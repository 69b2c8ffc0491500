// The reward pages as a player meets them in the digdrop binary, the bot claiming them: the
// welcome gift of a first launch, offline earnings after hours away, and claims that survive a
// kill right after them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "processes.h"

namespace fs = std::filesystem;

namespace {
const std::string kBinary = std::string(DD_BINARY_DIR) + "/digdrop";

// The pid in the name keeps test processes running side by side out of each other's folder.
// Leftovers are removed but nothing is created, so a first run gets a path that does not exist
// yet.
fs::path FreshDir(const std::string& name) {
    fs::path d =
        fs::temp_directory_path() / ("digdrop-reward-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    return d;
}

// Opens for reading and writing, as SetPref needs; the caller closes the handle.
sqlite3* Open(const fs::path& dir) {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
    return db;
}

std::string Pref(const fs::path& dir, const std::string& key) {
    sqlite3* db = Open(dir);
    std::string value = "<none>";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The text was copied into `value` first, since the column's pointer ends with the statement,
    // and the statement must go before its connection can close.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// Meant for the time between runs, when RunUntil has seen the game process end. An existing row
// for the key is replaced whole, its type included.
void SetPref(const fs::path& dir, const std::string& key, const std::string& type,
             const std::string& value) {
    sqlite3* db = Open(dir);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?, ?, ?)", -1,
                       &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, type.c_str(), -1, SQLITE_TRANSIENT);
    if (type == "int")
        sqlite3_bind_int64(st, 3, std::stoll(value));
    else
        sqlite3_bind_text(st, 3, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The stored form of a moment `hoursAgo` before now (see popups/date_stamp.h).
std::string StampHoursAgo(double hoursAgo) {
    using namespace std::chrono;
    // One tick is 100 ns, so an hour is 3600e7 of them: 3 hours ago takes 108,000,000,000 ticks
    // off the present.
    const int64_t ticks = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(
                              system_clock::now().time_since_epoch())
                              .count() +
                          621355968000000000LL - int64_t(hoursAgo * 3600e7);
    // The top bit is set on the unsigned value; read back as signed, the stored number is
    // therefore negative.
    return std::to_string(int64_t(uint64_t(ticks) | (1ULL << 63)));
}

// Runs the bot from the menu and kills the process, without warning, as soon as it reports
// `line`; what it reported up to then.
std::string RunUntil(const fs::path& dir, const std::string& line) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        std::string d = dir.string();
        execl(kBinary.c_str(), kBinary.c_str(), "--headless", "--scene", "Loader", "--autoplay",
              "--report", "--seconds", "60", "--data-dir", d.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output that
        // the child copied from the test process.
        _exit(127);
    }
    // The parent must drop its own write end, or fgets would never see the end of the output once
    // the game exits by itself.
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    std::string seen;
    char buf[512];
    while (fgets(buf, sizeof buf, out)) {
        seen += buf;
        // The whole line has to match, so "scene lvl 1" does not stop at "scene lvl 10". If the
        // line never comes, the loop ends with the game's output and the caller's search of the
        // text fails.
        if (std::string(buf) == line + "\n") break;
    }
    // SIGKILL cannot be handled, so no shutdown code gets to save anything: the database holds
    // just what was written before it.
    kill(pid, SIGKILL);
    // Waits until the process is really gone, so that the caller reads or changes the database
    // with no game still writing to it.
    waitpid(pid, nullptr, 0);
    fclose(out);
    return seen;
}
}  // namespace

TEST(RewardRun, AFirstLaunchOpensTheWelcomeGiftAndAKilledRunKeepsItsClaim) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("welcome");
    std::string out = RunUntil(d, "popup WelcomeGiftPage close");
    ASSERT_NE(out.find("popup WelcomeGiftPage open\n"), std::string::npos) << out;
    ASSERT_NE(out.find("popup WelcomeGiftPage close\n"), std::string::npos) << out;
    EXPECT_EQ(Pref(d, "Money"), "51000");

    // The next launch offers it no more and goes on to play.
    out = RunUntil(d, "scene lvl 1");
    EXPECT_EQ(out.find("WelcomeGiftPage"), std::string::npos) << out;
    EXPECT_EQ(Pref(d, "Money"), "51000");
    fs::remove_all(d);
}

TEST(RewardRun, HoursAwayPayOfflineEarningsThatAKillRightAfterTheClaimKeeps) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("offline");
    // Gets the welcome gift out of the way and leaves a prefs table for SetPref to write to.
    RunUntil(d, "popup WelcomeGiftPage close");
    // Four times the hours do not pay four times the coins: 3 hours give 600, 12 give 1000.
    for (auto [hours, pay] : {std::pair{3.0, 600}, std::pair{12.0, 1000}}) {
        SCOPED_TRACE(hours);
        // Read anew each round, because the payments add up: 51000 becomes 51600, then 52600.
        const int before = std::stoi(Pref(d, "Money"));
        // Away since then: the last daily gift opening is no later.
        SetPref(d, "DailyGiftLastTime", "string", StampHoursAgo(hours));
        SetPref(d, "OfflineEarningsLastTime", "string", StampHoursAgo(hours));
        const std::string toast = "toast " + std::to_string(pay) + " coins added successfully";
        std::string out = RunUntil(d, toast);
        ASSERT_NE(out.find("popup OfflineEarningsPage open\n"), std::string::npos) << out;
        ASSERT_NE(out.find(toast), std::string::npos) << out;
        EXPECT_EQ(Pref(d, "Money"), std::to_string(before + pay));
    }
    fs::remove_all(d);
}

TEST(RewardRun, ADayAwayOpensTheDailyGiftBeforeOfflineEarnings) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("daily");
    RunUntil(d, "popup WelcomeGiftPage close");
    SetPref(d, "DailyGiftLastTime", "string", StampHoursAgo(25));
    SetPref(d, "OfflineEarningsLastTime", "string", StampHoursAgo(25));
    std::string out = RunUntil(d, "toast 1000 coins added successfully");
    EXPECT_NE(out.find("popup DailyGiftPage open\n"), std::string::npos) << out;
    // A toast of 1000 coins could also come from offline earnings, as 12 hours away pay the same,
    // so the page names decide which reward was claimed.
    EXPECT_EQ(out.find("OfflineEarningsPage"), std::string::npos) << out;
    EXPECT_EQ(Pref(d, "Money"), "52000");
    fs::remove_all(d);
}
