// The build list file.
#include "platform/scene_io/build_list.h"

#include "platform/audio/log_capture.h"
#include "scene_fixture.h"

// The second listed scene has no file on purpose: loading still succeeds, the entry keeps its
// place so that later indices do not shift, and one log line names the missing file.
TEST_F(SceneIoTest, BuildListNamesScenesByIndex) {
    Write("scenes/build.json", R"({"scenes": ["Launch", "lvl 1"]})");
    Write("scenes/Launch.json", R"({"objects": [{"name": "L"}]})");
    LogCapture log;
    std::string error;
    ASSERT_TRUE(LoadBuildList(BuildListFile(), engine.scenes(), error)) << error;
    EXPECT_EQ(engine.scenes().buildList(), (std::vector<std::string>{"Launch", "lvl 1"}));
    EXPECT_EQ(
        log.lines,
        (std::vector<std::string>{
            "SCENE: content/scenes/build.json: scenes[1]: no file content/scenes/lvl 1.json"}));
    // The index is the position in the list, so 0 means "Launch", the entry that has a file. The
    // active scene is checked after a tick.
    engine.scenes().LoadScene(0);
    engine.Tick(1.0f / 60);
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "Launch");
    EXPECT_EQ(engine.scenes().GetActiveScene().buildIndex, 0);
}

// A refused file must leave the list set here untouched.
TEST_F(SceneIoTest, BrokenBuildListKeepsTheOldOne) {
    engine.scenes().SetBuildList({"Old"});
    LogCapture log;
    const char* cases[][2] = {
        {R"({"scenes": ["A", "A"]})",
         "content/scenes/build.json: field 'scenes[1]': 'A' is listed twice"},
        {R"({"scenes": ["A", 2]})",
         "content/scenes/build.json: field 'scenes[1]': expected a string, got 2"},
        {R"({"levels": []})", "content/scenes/build.json: field 'levels': unknown field"},
        {R"({"scenes": []})",
         "content/scenes/build.json: field 'scenes': expected an array of one or more scene names"},
    };
    // All cases share one engine and overwrite the same file, so a case that replaced the list
    // would show in the check after the loop.
    for (auto& [text, expected] : cases) {
        Write("scenes/build.json", text);
        std::string error;
        EXPECT_FALSE(LoadBuildList(BuildListFile(), engine.scenes(), error));
        EXPECT_EQ(error, expected);
    }
    EXPECT_EQ(engine.scenes().buildList(), (std::vector<std::string>{"Old"}));
    // The refusals, and no warnings about the files of a list that was refused.
    for (const std::string& line : log.lines) EXPECT_EQ(line.rfind("BUILD LIST: ", 0), 0u) << line;
}
