// Prefabs: instances in scene files with overrides, nested prefabs, instantiating from code,
// resource folders.
#include "platform/scene_io/prefab.h"
#include "platform/scene_io/resources.h"

#include "platform/audio/log_capture.h"
#include "scene_fixture.h"

namespace {
// The peer path starts with the prefab's own root name, "Ball/Mesh", while "." means the object
// holding the component. Instances get other names such as "Ball 1" or "Left", so these references
// only work if they resolve inside the instance and not by name in the scene.
const char* kBall = R"({"objects": [
  {"name": "Ball", "components": [{"type": "Probe", "count": 1, "peer": "Ball/Mesh", "buddy": "."}],
   "children": [{"name": "Mesh", "components": [{"type": "Probe", "label": "mesh",
                                                  "palette": {"active": [0, 0, 1]}}]}]}
]})";
}  // namespace

TEST_F(SceneIoTest, PrefabInstancesTakeOverridesAndKeepTheirReferencesInside) {
    Write("prefabs/Ball.json", kBall);
    // An override key without a prefix, "Probe.count", addresses the instance's root;
    // "Mesh:Probe.label" addresses the child Mesh. "Ball 2" overrides nothing but its name, so it
    // shows that changes to "Ball 1" don't reach the shared prefab.
    Write("scenes/balls.json", R"({"objects": [
      {"name": "Other"},
      {"prefab": "Ball", "name": "Ball 1", "position": [1, 0, 0],
       "overrides": {"Probe.count": 7, "Mesh:Probe.label": "red", "Mesh:Probe.buddy": "Other",
                     "Mesh:Probe.palette": {"inactive": [1, 1, 1]}}},
      {"prefab": "Ball", "name": "Ball 2"},
      {"name": "Watcher", "components": [{"type": "Probe", "peer": "Ball 2/Mesh"}]}
    ]})");
    ASSERT_EQ(Load("balls"), "");
    // Objects wake in file order with a parent before its children. Both children are called Mesh,
    // so these strings can't tell which instance a peer belongs to; the pointer comparisons below
    // settle that.
    EXPECT_EQ(g_events, (std::vector<std::string>{
                            "Ball 1.Awake count=7 peer=Mesh", "Mesh.Awake count=0 peer=none",
                            "Ball 2.Awake count=1 peer=Mesh", "Mesh.Awake count=0 peer=none",
                            "Watcher.Awake count=0 peer=Mesh"}));
    Probe* one = ProbeOf("Ball 1");
    Probe* two = ProbeOf("Ball 2");
    EXPECT_EQ(one->peer.get(), ProbeOf("Ball 1/Mesh"));
    EXPECT_EQ(two->peer.get(), ProbeOf("Ball 2/Mesh"));
    EXPECT_EQ(one->buddy.get(), Object("Ball 1"));
    EXPECT_EQ(one->transform().localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(two->count, 1);
    EXPECT_EQ(ProbeOf("Ball 1/Mesh")->label, "red");
    EXPECT_EQ(ProbeOf("Ball 2/Mesh")->label, "mesh");
    // An override may point outside the prefab: "Other" is a root of the scene, not a part of
    // Ball.
    EXPECT_EQ(ProbeOf("Ball 1/Mesh")->buddy.get(), Object("Other"));
    // A record override writes only its own fields over the prefab's.
    EXPECT_EQ(ProbeOf("Ball 1/Mesh")->palette.active, (Color{0, 0, 1, 1}));
    EXPECT_EQ(ProbeOf("Ball 1/Mesh")->palette.inactive, (Color{1, 1, 1, 1}));
    EXPECT_EQ(ProbeOf("Watcher")->peer.get(), ProbeOf("Ball 2/Mesh"));
}

TEST_F(SceneIoTest, NestedPrefabsAndInstantiateFromCode) {
    Write("prefabs/Ball.json", kBall);
    // The root's peer runs through the nested instance "Right" to the Mesh that comes from Ball,
    // so nested prefabs must be expanded before the path can resolve.
    Write("prefabs/Pair.json", R"({"objects": [
      {"name": "Pair", "components": [{"type": "Probe", "peer": "Pair/Right/Mesh"}],
       "children": [{"prefab": "Ball", "name": "Left", "overrides": {"Probe.count": 2}},
                    {"prefab": "Ball", "name": "Right", "position": [1, 0, 0]}]}
    ]})");
    std::shared_ptr<Prefab> pair = Assets::Find<Prefab>("Pair");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->rootName(), "Pair");

    GameObject* parent = engine.CreateObject("Parent");
    parent->transform().SetPosition({0, 10, 0});
    // The two copies have the same names under one parent. A reference looked up by name across
    // the scene could land in the wrong copy, so the checks below start from each copy's own root.
    GameObject* a = Instantiate(*pair, &parent->transform(), {5, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* b = Instantiate(*pair, &parent->transform(), {-5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(parent->transform().childCount(), 2);
    // The path is relative to the given root and must name an existing child, because the result
    // of Find is dereferenced directly.
    auto probe = [](GameObject* root, const char* path) {
        return root->transform().Find(path)->gameObject().GetComponent<Probe>();
    };
    EXPECT_EQ(a->GetComponent<Probe>()->peer.get(), probe(a, "Right/Mesh"));
    EXPECT_EQ(b->GetComponent<Probe>()->peer.get(), probe(b, "Right/Mesh"));
    EXPECT_EQ(probe(a, "Left")->peer.get(), probe(a, "Left/Mesh"));
    EXPECT_EQ(probe(b, "Right")->buddy.get(), &b->transform().Find("Right")->gameObject());
    EXPECT_EQ(probe(a, "Left")->count, 2);
    // The override of count sits on "Left" alone, so "Right" keeps the 1 written in Ball.
    EXPECT_EQ(probe(a, "Right")->count, 1);
    // Placed before Awake ran.
    EXPECT_EQ(a->GetComponent<Probe>()->awakePosition, glm::vec3(5, 0, 0));
    // Right sits 1 along x inside Pair, and b was placed at x = -5, which gives -4. The parent's
    // height of 10 doesn't show up, so the position passed to Instantiate is in world space, not
    // relative to the parent.
    EXPECT_EQ(probe(b, "Right")->awakePosition, glm::vec3(-4, 0, 0));
}

TEST_F(SceneIoTest, LoadAllReadsAFolderInNameOrderAndSkipsBrokenFiles) {
    const char* set = R"({"objects": [{"name": "S", "components": [{"type": "Probe"}]}]})";
    Write("prefabs/Prebuilds/Set 2.json", set);
    Write("prefabs/Prebuilds/Set 10.json", set);
    Write("prefabs/Prebuilds/Set 1.json", set);
    // The unknown type "Nope" makes this one prefab fail with a log line, while the others still
    // load. The .txt file below is passed over without any line.
    Write("prefabs/Prebuilds/Broken.json",
          R"({"objects": [{"name": "S", "components": [{"type": "Nope"}]}]})");
    Write("prefabs/Prebuilds/notes.txt", "not a prefab");
    LogCapture log;
    std::vector<std::string> names;
    for (auto& p : Resources::LoadAll<Prefab>("Prebuilds")) names.push_back(p->name());
    // Names are compared character by character, so "Set 10" comes before "Set 2". Each name keeps
    // its folder and loses the extension.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Prebuilds/Set 1", "Prebuilds/Set 10", "Prebuilds/Set 2"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ASSETS: content/prefabs/Prebuilds/Broken.json: "
                                                   "object 'S': unknown component type 'Nope'"}));
    // Comparing shared_ptrs compares addresses, so both lookups must return the same Prefab
    // object, not two parsed copies.
    EXPECT_EQ(Assets::Find<Prefab>("Prebuilds/Set 1"), Assets::Find<Prefab>("Prebuilds/Set 1"));
}
