// What a headless start loads: none of the SDL libraries it never calls.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "cli/run_fixture.h"
#include "processes.h"

using namespace run_test;

TEST(Startup, AHeadlessRunToTheMenuLoadsNoWindowSoundTextOrPictureLibrary) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("startup-libraries");
    // The dynamic loader names every library it maps on stderr.
    setenv("LD_DEBUG", "files", 1);
    // Ten frames: the launch scene, then the menu with its pictures.
    RunResult r = RunGame("--headless --frames 10 --data-dir '" + d.string() + "'", true);
    unsetenv("LD_DEBUG");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_NE(r.out.find("file=libsqlite3"), std::string::npos) << "no loader trace";
    for (const char* library : {"libSDL2-2.0", "libSDL2_mixer", "libSDL2_ttf", "libSDL2_image"})
        EXPECT_EQ(r.out.find(library), std::string::npos) << library << " was loaded";
    fs::remove_all(d);
}
