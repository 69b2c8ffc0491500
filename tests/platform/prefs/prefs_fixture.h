#pragma once
// Shared by the prefs tests: a fresh temporary data directory, the log lines written during the
// test, and raw SQLite access to craft or inspect a file behind the store's back.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace dd::test {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dd-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log::SetSink([this](log::Level, std::string_view text) { lines_.emplace_back(text); });
    }
    void TearDown() override {
        log::SetSink(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path File() const { return dir_ / "prefs.sqlite"; }

    // Lines logged so far that contain every one of `parts`.
    int CountLines(std::initializer_list<std::string> parts) const {
        int count = 0;
        for (const std::string& line : lines_) {
            bool all = true;
            for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
            count += all;
        }
        return count;
    }

    std::string AllLines() const {
        std::string all;
        for (const std::string& line : lines_) all += line + "\n";
        return all;
    }

    fs::path dir_;
    std::vector<std::string> lines_;
};

// Runs `sql` on `file` with a plain connection; fails the test on error.
inline void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every row of `sql` on `file`, columns joined by '|', rows by '\n'.
inline std::string RawQuery(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file;
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        if (!out.empty()) out += '\n';
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            if (i) out += '|';
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            if (text) out.append(text, sqlite3_column_bytes(statement, i));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace dd::test
