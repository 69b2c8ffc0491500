// `digdrop notifications` after real starts of the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const std::string kBinary = std::string(DD_BINARY_DIR) + "/digdrop";

// `code` receives -1 when the game was ended by a signal, and keeps its old value when the shell
// could not be started.
std::string RunDigdrop(const std::string& args, int* code = nullptr) {
    std::string out;
    FILE* p = popen(("'" + kBinary + "' " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// A separator at the very end adds no empty part: "a\nb\n" gives two parts. That is why the line
// count below needs no allowance for the last newline.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    return parts;
}

// timegm reads the fields as UTC, so the machine's time zone has no effect. Text that does not
// parse gives -1, far below the due times expected here.
long long UtcSeconds(const std::string& iso) {
    std::tm tm{};
    if (!strptime(iso.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm)) return -1;
    return timegm(&tm);
}
}  // namespace

TEST(NotificationsCommand, ListsOnlyTheLatestStartsFourteenReminders) {
    fs::path d = fs::temp_directory_path() / ("digdrop-test-notif-" + std::to_string(getpid()));
    fs::remove_all(d);
    std::string dir = " --data-dir '" + d.string() + "'";
    int code = -1;
    EXPECT_EQ(RunDigdrop("notifications" + dir, &code), "no reminders scheduled\n");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(d / "notifications.sqlite"));  // listing creates nothing

    RunDigdrop("--headless --scene Loader --frames 3" + dir);
    // Read before the second launch, so it is a lower bound for the moment that launch counts its
    // reminders from.
    long long secondStart = std::time(nullptr);
    RunDigdrop("--headless --scene 'lvl 1' --frames 3" + dir, &code);
    ASSERT_EQ(code, 0);

    std::vector<std::string> lines = Split(RunDigdrop("notifications" + dir, &code), '\n');
    EXPECT_EQ(code, 0);
    // One header and 14 reminders. Had the first start's reminders stayed, there would be 29
    // lines.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "id\tdue\tdelay\ttitle\tmessage");
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = Split(lines[i], '\t');
        ASSERT_EQ(f.size(), 5u) << lines[i];
        // Reminders are three days apart: row 1 is due after 72 hours, row 14 after 1008.
        long long hours = 72 * long(i);
        EXPECT_EQ(f[2], "+" + std::to_string(hours) + "h");
        long long due = UtcSeconds(f[1]);
        // Due times are compared in whole seconds, so one second of slack lies below and a minute
        // above for a slow start. Row 1 must fall 259199 to 259260 seconds after `secondStart`.
        EXPECT_GE(due, secondStart + hours * 3600 - 1) << lines[i];
        EXPECT_LE(due, secondStart + hours * 3600 + 60) << lines[i];
        EXPECT_EQ(f[3], "Dig Drop");
        // The two character checks below index into the message, so it must have at least two. It
        // starts with exactly one space.
        ASSERT_GE(f[4].size(), 2u);
        EXPECT_EQ(f[4][0], ' ') << lines[i];
        EXPECT_NE(f[4][1], ' ');
    }
    fs::remove_all(d);
}
