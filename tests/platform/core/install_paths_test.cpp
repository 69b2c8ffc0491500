// Where a build finds its content and fonts: beside the program, in an installed share folder, or
// in the source tree above a build directory.
#include "platform/core/install_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace dd::test {
namespace {
namespace fs = std::filesystem;
using install_paths::FindContentDir;
using install_paths::FindFont;

class InstallPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("digdrop-paths-" + std::to_string(getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void Touch(const fs::path& rel) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << "{}";
    }
    fs::path root_;
};

TEST_F(InstallPathsTest, ContentIsFoundBesideInstalledOrAboveTheProgram) {
    struct Case {
        std::vector<std::string> files;
        std::string programDir;
        std::string expected;
    } cases[] = {
        // A copied folder: the program and its content side by side, before any share folder.
        {{"app/content/scenes/build.json", "share/digdrop/content/scenes/build.json"},
         "app",
         "app/content"},
        // An install: bin/digdrop and share/digdrop/content.
        {{"prefix/share/digdrop/content/scenes/build.json"},
         "prefix/bin",
         "prefix/share/digdrop/content"},
        // A build tree: build/<preset>/tests runs against the source tree's content.
        {{"repo/content/scenes/build.json"}, "repo/build/asan/tests", "repo/content"},
        // A content folder without a build list does not count; the search goes on upwards.
        {{"repo/build/content/readme.txt", "repo/content/scenes/build.json"},
         "repo/build/web",
         "repo/content"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_);
        for (const std::string& f : c.files) Touch(f);
        fs::create_directories(root_ / c.programDir);
        auto found = FindContentDir(root_ / c.programDir);
        ASSERT_TRUE(found) << c.programDir;
        EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(root_ / c.expected))
            << c.programDir;
    }
}

TEST_F(InstallPathsTest, AFontComesFromTheFirstFolderThatHasIt) {
    Touch("b/DejaVuSans.ttf");
    Touch("a/Other.ttf");
    const std::vector<fs::path> dirs{root_ / "a", root_ / "b"};
    EXPECT_EQ(FindFont(dirs, "DejaVuSans.ttf"), root_ / "b" / "DejaVuSans.ttf");
    // Missing everywhere: the system path, so the error names what to install.
    EXPECT_EQ(FindFont(dirs, "Missing.ttf"),
              fs::path("/usr/share/fonts/truetype/dejavu/Missing.ttf"));
}

}  // namespace
}  // namespace dd::test
