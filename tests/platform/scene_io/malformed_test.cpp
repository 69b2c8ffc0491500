// Broken files: one line naming file, object and field; nothing is created, the current scene
// stays.
#include <gmock/gmock.h>

#include "scene_fixture.h"

namespace {
// One row of the table: a fragment of JSON that breaks one thing, and the error that loading it
// must return.
struct BadFile {
    const char* what;
    // Spliced in as raw text, so a row can hold broken syntax. Rows may also refer to that first
    // object, "Fine", and its Probe.
    const char* objects;   // the file's "objects" after a first object that is fine
    const char* expected;  // the whole message ("..." ends a prefix when the rest is nlohmann's)
};

// Messages read from the outside in: object path, component, field, then the problem. Nested
// objects are joined by slashes ("A/B") and vector elements carry their index ("numbers[1]"). The
// scene's own path is left out here, since the test puts it in front of each message. An instance
// without a name is reported under its prefab's name, as in the "broken prefab" row.
const BadFile kBadFiles[] = {
    {"unknown type", R"({"name": "Finish", "components": [{"type": "Finnish"}]})",
     "object 'Finish': unknown component type 'Finnish'"},
    {"unknown field", R"({"name": "Finish", "components": [{"type": "Probe", "waitTimr": 2}]})",
     "object 'Finish': component 'Probe': unknown field 'waitTimr'"},
    {"wrong kind",
     R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "count": "3"}]}]})",
     "object 'A/B': component 'Probe': field 'count': expected an integer, got \"3\""},
    {"wrong kind in a vector",
     R"({"name": "A", "components": [{"type": "Probe", "numbers": [1, 2.5]}]})",
     "object 'A': component 'Probe': field 'numbers[1]': expected an integer, got 2.5"},
    {"integer out of range",
     R"({"name": "A", "components": [{"type": "Probe", "count": 3000000000}]})",
     "object 'A': component 'Probe': field 'count': integer out of range: 3000000000"},
    {"bad colour", R"({"name": "A", "components": [{"type": "Probe", "tint": "#12345"}]})",
     "object 'A': component 'Probe': field 'tint': expected a colour: [r, g, b, a], [r, g, b] or "
     "\"#RRGGBB[AA]\", got \"#12345\""},
    {"unknown record field",
     R"({"name": "A", "components": [{"type": "Probe", "palette": {"activ": [1, 1, 1]}}]})",
     "object 'A': component 'Probe': field 'palette': unknown field 'activ'"},
    {"broken object reference",
     R"({"name": "A", "components": [{"type": "Probe", "peer": "Fine/Camra"}]})",
     "object 'A': component 'Probe': field 'peer': broken reference: no object 'Fine/Camra'"},
    {"broken reference in a record",
     R"({"name": "A", "components": [{"type": "Probe", "palettes": [{}, {"marks": ["Nobody"]}]}]})",
     "object 'A': component 'Probe': field 'palettes[1].marks[0]': broken reference: no object "
     "'Nobody'"},
    {"reference to a missing component",
     R"({"name": "A", "components": [{"type": "Holder", "base": "Fine"}]})",
     "object 'A': component 'Holder': field 'base': broken reference: object 'Fine' has no Base "
     "component"},
    {"reference to a component of another type",
     R"({"name": "A", "components": [{"type": "Holder", "base": {"object": "Fine", "component": "Probe"}}]})",
     "object 'A': component 'Holder': field 'base': component 'Probe' is not a Base"},
    {"unknown enum name",
     R"({"name": "A", "components": [{"type": "Probe", "shape": "Triangle"}]})",
     "object 'A': component 'Probe': field 'shape': unknown Shape name 'Triangle' (one of: Circle, "
     "Rectangle)"},
    {"unknown enum value", R"({"name": "A", "components": [{"type": "Probe", "shape": 2}]})",
     "object 'A': component 'Probe': field 'shape': no Shape has the value 2"},
    {"missing asset", R"({"name": "A", "components": [{"type": "Probe", "sprite": "Sun"}]})",
     "object 'A': component 'Probe': field 'sprite': missing asset 'Sun' (Sprite): no sprite file"},
    {"unknown method",
     R"({"name": "A", "components": [{"type": "Probe", "onFire": [{"target": ".", "method": "Fire"}]}]})",
     "object 'A': component 'Probe': field 'onFire[0]': object '.' has no component with a method "
     "'Fire'"},
    {"wrong argument",
     R"({"name": "A", "components": [{"type": "Probe", "onFire": [{"target": ".", "method": "Add", "arg": "x"}]}]})",
     "object 'A': component 'Probe': field 'onFire[0].arg': expected an integer, got \"x\""},
    {"missing argument",
     R"({"name": "A", "components": [{"type": "Probe", "onFire": [{"target": ".", "method": "Add"}]}]})",
     "object 'A': component 'Probe': field 'onFire[0]': method 'Add' needs an \"arg\" (int)"},
    {"unknown object key", R"({"name": "A", "positon": [0, 0, 0]})",
     "object 'A': unknown key 'positon'"},
    {"bad position", R"({"name": "A", "position": [0, "1"]})",
     "object 'A': position: expected [x, y, z] or [x, y], got an array of 2"},
    {"missing prefab", R"({"prefab": "Nope", "name": "N 1"})",
     "object 'N 1': prefab 'Nope': content/prefabs/Nope.json: no such file"},
    {"broken prefab", R"({"prefab": "Broken"})",
     "object 'Broken': prefab 'Broken': content/prefabs/Broken.json: object 'Broken': component "
     "'Probe': "
     "unknown field 'cont'"},
    {"prefab inside itself", R"({"prefab": "Loop"})",
     "object 'Loop': prefab 'Loop': content/prefabs/Loop.json: object 'Loop/Loop': prefab 'Loop': "
     "prefab 'Loop' "
     "contains itself"},
    {"override of an unknown field",
     R"({"prefab": "Ball", "name": "B", "overrides": {"Probe.cont": 1}})",
     "object 'B': override 'Probe.cont': unknown field 'cont'"},
    {"override of a missing child",
     R"({"prefab": "Ball", "name": "B", "overrides": {"Mash:Probe.count": 1}})",
     "object 'B': override 'Mash:Probe.count': no object 'Mash' in the prefab"},
    {"override with a wrong kind", R"({"prefab": "Ball", "overrides": {"Mesh:Probe.label": 5}})",
     "object 'Ball': override 'Mesh:Probe.label': field 'label': expected a string, got 5"},
    {"children on an instance", R"({"prefab": "Ball", "children": []})",
     "object 'Ball': a prefab instance takes no children; use \"overrides\""},
    {"number too large for a double",
     R"({"name": "A", "components": [{"type": "Probe", "weight": 1e999}]})",
     "JSON number overflow parsing '1e999' (numbers must fit a double)"},
    {"bad JSON", "{\"name\": \"A\",, }",
     "line 1, column 80: JSON syntax error while parsing object key..."},
};

// Joins the scene fixture, with its Write and Load helpers, to gtest's parameter interface;
// TestWithParam would bring in a second Test base.
class MalformedFile : public SceneIoTest, public ::testing::WithParamInterface<BadFile> {};
}  // namespace

// Loads a good scene, then the broken one, and checks both the message and that the good scene is
// still there. The prefabs are written for every row, though only some rows use them.
TEST_P(MalformedFile, FailsWithOneLineAndCreatesNothing) {
    // The root and its child "Mesh" both have a Probe, so override rows can aim at the root
    // ("Probe.cont"), at the child ("Mesh:Probe.label") or at a child that is not there
    // ("Mash:Probe.count").
    Write("prefabs/Ball.json", R"({"objects": [{"name": "Ball", "components": [{"type": "Probe"}],
                                    "children": [{"name": "Mesh", "components": [{"type": "Probe"}]}]}]})");
    // The fault lies inside the prefab, so the message has to carry the instance as well as the
    // prefab's own file and object.
    Write("prefabs/Broken.json",
          R"({"objects": [{"name": "Broken", "components": [{"type": "Probe", "cont": 1}]}]})");
    // Contains an instance of itself; the error is reported at "Loop/Loop", the first repeat,
    // instead of recursing without end.
    Write("prefabs/Loop.json",
          R"({"objects": [{"name": "Loop", "children": [{"prefab": "Loop"}]}]})");
    Write("scenes/current.json",
          R"({"objects": [{"name": "Current", "components": [{"type": "Probe"}]}]})");
    ASSERT_EQ(Load("current"), "");
    // Drops whatever loading the current scene recorded, so the check below sees only events from
    // the failed load.
    g_events.clear();

    // The "bad JSON" row depends on the length of this text: it is 66 characters, and the second
    // comma of the row is its 14th, which gives column 80. Rewording the prefix moves that number.
    Write("scenes/bad.json",
          std::string(R"({"objects": [{"name": "Fine", "components": [{"type": "Probe"}]}, )") +
              GetParam().objects + "]}");
    std::string expected = std::string("content/scenes/bad.json: ") + GetParam().expected;
    std::string error = Load("bad");
    if (expected.ends_with("...")) {
        // Cuts the three dots off before comparing, so the rest of the parser's wording is not
        // pinned.
        EXPECT_THAT(error, ::testing::StartsWith(expected.substr(0, expected.size() - 3)));
    } else
        EXPECT_EQ(error, expected);
    EXPECT_TRUE(g_events.empty());
    // "Fine" is well formed and comes first, so a loader that created objects while still checking
    // the file would leave it among the roots.
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots()[0]->name(), "Current");
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "current");
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // Test names allow only letters, digits and underscores: "bad JSON"
                             // becomes "bad_JSON". Two rows whose descriptions differ only in
                             // punctuation would clash. The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// These files fail at the top level or at an entry of "objects", so errors give an index such as
// objects[0] where there is no usable object name.
TEST_F(SceneIoTest, FilesThatAreNotScenesFailCleanly) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"",
         "content/scenes/x.json: line 1, column 1: JSON syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"[]", "content/scenes/x.json: expected {\"objects\": [...]}, got []"},
        {R"({"objects": {}})", "content/scenes/x.json: expected \"objects\": an array of objects"},
        {R"({"objects": [], "extra": 1})", "content/scenes/x.json: unknown key 'extra'"},
        {R"({"objects": [3]})", "content/scenes/x.json: objects[0]: expected an object, got 3"},
        {R"({"objects": [{"name": 3}]})",
         "content/scenes/x.json: objects[0]: name: expected a string, got 3"},
    };
    for (const Case& c : cases) {
        // Every case reuses one file name, so each Load has to read the file afresh to report the
        // new text.
        Write("scenes/x.json", c.text);
        EXPECT_EQ(Load("x"), c.expected) << c.text;
    }
    EXPECT_EQ(Load("missing"), "content/scenes/missing.json: no such file");
    // A name that climbs out of the folder is refused as a name: the message quotes it and gives
    // no content path.
    EXPECT_EQ(Load("../x"),
              "bad name '../x': expected a name like \"Ball\" or \"Prebuilds/Set 1\"");
    // Deep nesting is refused, not recursed into.
    std::string deep = R"({"objects": [)";
    // Opens 200 nested objects and then closes them all, so the text is well-formed JSON and depth
    // is the only reason to refuse it.
    for (int i = 0; i < 200; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 200; ++i) deep += "]}";
    deep += "]}";
    Write("scenes/deep.json", deep);
    // Only the ending is compared, which leaves open the depth at which loading stops.
    EXPECT_THAT(Load("deep"), ::testing::EndsWith("objects nested too deeply"));
    // No load in this test succeeded, so not one object may exist.
    EXPECT_TRUE(engine.roots().empty());
}
