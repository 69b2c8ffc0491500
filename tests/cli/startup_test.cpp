// What a headless start loads: none of the SDL libraries it never calls; what it does without
// the optional files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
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

// A damaged or missing optional file (a skin, a sprite, a promotion picture) is left out with a
// line naming it, and the start still reaches the menu.
TEST(Startup, ADamagedOptionalFileNeverStopsTheMenu) {
    DD_NEEDS_PROCESSES();
    struct Damage {
        const char* file;      // under content/
        const char* contents;  // nullptr: the file is removed
        const char* line;      // in the log
    };
    const Damage cases[] = {
        {"skins/Cone.json", "{\"price\": 5", "content/skins/Cone.json: line 1, column 12: JSON"},
        {"skins/Cube.json", R"({"price": 5, "colour": 1})", "field 'colour': unknown field"},
        {"skins/Gear.json", R"({"price": 5000000000})", "field 'price': integer out of range"},
        {"skins/Star.json", nullptr, "content/skins/Star.json: no such file; left out"},
        {"sprites/Button Red.png", nullptr, "field 'Spr_Red': missing asset 'Button Red'"},
        {"sprites/promo_1.png", "\x89PNG\r\n", "content/sprites/promo_1.png: cannot read"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path d = FreshDir("optional-file");
        fs::create_directories(d);
        fs::copy(DD_CONTENT_DIR, d / "content", fs::copy_options::recursive);
        if (c.contents)
            std::ofstream(d / "content" / c.file, std::ios::binary | std::ios::trunc) << c.contents;
        else
            fs::remove(d / "content" / c.file);
        const std::string cmd = "'" + kBinary + "' --headless --seconds 3 --report --content '" +
                                (d / "content").string() + "' --data-dir '" +
                                (d / "data").string() + "' 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_TRUE(p);
        char buf[1024];
        while (fgets(buf, sizeof buf, p)) out += buf;
        EXPECT_EQ(pclose(p), 0) << out;
        EXPECT_NE(out.find("scene Loader\n"), std::string::npos) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        fs::remove_all(d);
    }
}
