// Writing a screenshot says when it failed: a full disk or a bad path is an error with a log
// line, never a truncated picture reported as written.
#include "platform/app/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dd-shot-" + std::to_string(getpid()));
        fs::create_directories(dir);
        dd::log::SetSink(
            [this](dd::log::Level, std::string_view text) { lines.emplace_back(text); });
    }
    void TearDown() override {
        dd::log::SetSink(nullptr);
        fs::remove_all(dir);
    }
    fs::path dir;
    std::vector<std::string> lines;
    dd::Image image = dd::Image::Filled(64, 32, {200, 100, 50, 255});
};

TEST_F(ScreenshotTest, AWrittenPngIsWholeAndAFailedOneIsReportedAndLeavesNothing) {
    ASSERT_TRUE(dd::WritePng(image, (dir / "ok.png").string()));
    EXPECT_GT(fs::file_size(dir / "ok.png"), 8u);
    EXPECT_TRUE(lines.empty());

    // /dev/full takes the open and refuses every byte, as a full disk does.
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(dd::WritePng(image, "/dev/full"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("cannot write /dev/full"), std::string::npos) << lines[0];
    }
    lines.clear();
    EXPECT_FALSE(dd::WritePng(image, (dir / "no such folder" / "x.png").string()));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

TEST_F(ScreenshotTest, APathIsCheckedBeforeTheRunAndLeftAsItWas) {
    struct Case {
        fs::path path;
        bool writable;
    } cases[] = {
        {dir / "new.png", true},
        {dir / "missing" / "x.png", false},
        {dir, false},  // a folder
        {"", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(dd::CheckScreenshotPath(c.path.string(), why), c.writable) << c.path;
        EXPECT_EQ(why.empty(), c.writable) << c.path << ": " << why;
    }
    EXPECT_FALSE(fs::exists(dir / "new.png"));  // checking made no file
}

}  // namespace
