#pragma once
// Runs the digdrop binary for the command-line tests: its stdout and exit code, fresh data
// directories, and stored preferences.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace run_test {
inline const std::string kBinary = std::string(DD_BINARY_DIR) + "/digdrop";

struct RunResult {
    int exitCode = -1;
    std::string out;
};

// `out` is what the game printed on stdout, or on stderr with `errors`.
inline RunResult RunGame(const std::string& args, bool errors = false) {
    RunResult r;
    std::string cmd = "'" + kBinary + "' " + args + (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline fs::path FreshDir(const std::string& name) {
    fs::path d =
        fs::temp_directory_path() / ("digdrop-test-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    return d;
}

// "key=value" pairs of the prefs table, for assertions.
inline std::string Pref(const fs::path& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value = "<none>";
    if (sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}
}  // namespace run_test
