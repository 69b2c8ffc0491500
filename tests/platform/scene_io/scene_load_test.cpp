// Loading scene files: hierarchy, every field kind, references, bound calls, Awake order.
#include <glm/gtc/epsilon.hpp>

#include "scene_fixture.h"

TEST_F(SceneIoTest, LoadsHierarchyFieldsAndReferencesBeforeAwakeInFileOrder) {
    // The two references on Level use different starting points: "Level/Camera" begins at a root,
    // "./Camera/Lens" at the object holding the component. Both point to objects that appear later
    // in the file, so they can only be resolved once the whole hierarchy exists.
    Write("scenes/level.json", R"({"objects": [
      {"name": "Level", "tag": "Ground", "position": [1, 2], "rotation": [0, 0, 90], "scale": [2, 2, 2],
       "components": [{"type": "Probe", "count": 3, "speed": 2.5, "weight": 0.25, "on": true,
                       "label": "lvl", "shape": "Rectangle", "tint": "#FF000080", "offset": [1, 2, 3],
                       "numbers": [4, 5, 6], "pair": [0.5, 1.5], "palette": {"active": [0, 1, 0]},
                       "buddy": "Level/Camera", "peer": "./Camera/Lens"}],
       "children": [
         {"name": "Camera", "components": [{"type": "Probe", "count": 1, "shape": 3, "peer": "."}],
          "children": [{"name": "Lens", "active": false,
                        "components": [{"type": "Probe", "enabled": false, "count": 9}]}]}]},
      {"name": "Second", "components": [
         {"type": "Probe", "count": 2, "buddy": {"object": "Level"},
          "peer": {"object": "Level/Camera", "component": "Probe"}}]}
    ]})");
    ASSERT_EQ(Load("level"), "");

    // Awake/OnEnable in file order, each seeing its fields and references already set; the
    // inactive Lens does not wake.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Level.Awake count=3 peer=Lens",
                                                  "Camera.Awake count=1 peer=Camera",
                                                  "Second.Awake count=2 peer=Camera"}));

    GameObject* level = Object("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->tag(), "Ground");
    // The file gives two numbers for the position, and z stays 0.
    EXPECT_EQ(level->transform().localPosition(), glm::vec3(1, 2, 0));
    // The angles are compared within 0.001 to allow for rounding in the rotation maths; position
    // and scale must match exactly.
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(level->transform().localEulerAngles(), glm::vec3(0, 0, 90), 1e-3f)));
    EXPECT_EQ(level->transform().localScale(), glm::vec3(2));

    Probe* p = ProbeOf("Level");
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->weight, 0.25);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->label, "lvl");
    EXPECT_EQ(p->shape, Shape::Rectangle);
    EXPECT_EQ(ProbeOf("Level/Camera")->shape, Shape::Rectangle);  // by value, 3
    // The last pair of hex digits is the alpha: 0x80 is 128, so the value is 128/255, about 0.5.
    EXPECT_EQ(p->tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(p->pair, (std::array<float, 2>{0.5f, 1.5f}));
    // A record keeps the fields the file leaves out.
    EXPECT_EQ(p->palette.active, (Color{0, 1, 0, 1}));
    EXPECT_EQ(p->palette.inactive, (Color{0.5f, 0.5f, 0.5f, 1}));

    EXPECT_EQ(p->buddy.get(), Object("Level/Camera"));
    EXPECT_EQ(p->peer.get(), ProbeOf("Level/Camera/Lens"));
    // For a component reference, "." finds the Probe on the same object, here the Camera's own.
    EXPECT_EQ(ProbeOf("Level/Camera")->peer.get(), ProbeOf("Level/Camera"));
    // Second writes its references in the long form, an object with "object" and an optional
    // "component", which must reach the same targets as plain paths.
    EXPECT_EQ(ProbeOf("Second")->buddy.get(), level);
    EXPECT_EQ(ProbeOf("Second")->peer.get(), ProbeOf("Level/Camera"));

    GameObject* lens = Object("Level/Camera/Lens");
    // Being inactive or disabled delays waking but not reading: the fields are already filled in
    // from the file.
    EXPECT_FALSE(lens->activeSelf());
    EXPECT_FALSE(lens->GetComponent<Probe>()->enabled());
    EXPECT_EQ(lens->GetComponent<Probe>()->count, 9);
    // Activating the object wakes its Probe at once, although the file also sets that component to
    // disabled. Awake therefore depends on the object being active, not on the enabled flag.
    lens->SetActive(true);
    EXPECT_EQ(g_events.back(), "Lens.Awake count=9 peer=none");
}

TEST_F(SceneIoTest, BoundCallsInvokeRegisteredMethodsWithTheirArguments) {
    // Only the first call names its component. The other two leave it out, and Target's first
    // component is a Mover without these methods, so the lookup has to go on to the Probe. Button
    // also comes before Target in the file, so its calls are bound after both exist.
    Write("scenes/calls.json", R"({"objects": [
      {"name": "Button", "components": [{"type": "Probe", "onFire": [
          {"target": "Target", "component": "Probe", "method": "Hit"},
          {"target": "Target", "method": "Add", "arg": 5},
          {"target": "Target", "method": "Say", "arg": "hello"}]}]},
      {"name": "Target", "components": [{"type": "Mover"}, {"type": "Probe"}]}
    ]})");
    ASSERT_EQ(Load("calls"), "");
    Probe* button = ProbeOf("Button");
    ASSERT_EQ(button->onFire.calls.size(), 3u);
    button->onFire.Invoke();
    button->onFire.Invoke();
    // One Invoke runs Hit, which adds 1, and Add, which adds 5. Two rounds of 6 make 12.
    EXPECT_EQ(ProbeOf("Target")->hits, 12);
    EXPECT_EQ(ProbeOf("Target")->lastWord, "hello");
}

TEST_F(SceneIoTest, ComponentReferencesAcceptDerivedTypesAndAssetsComeFromTheDatabase) {
    // "Star" is put into the database directly, because the fixture's loader knows only "Moon".
    // The scene thus uses both ways of finding an asset.
    Assets::Register<Sprite>("Star", std::make_shared<Sprite>(Sprite{"Star"}));
    // Moving carries a Probe and a Mover, and Holder wants a Base. A must therefore skip the Probe
    // and take the Mover, B names the derived type outright, and C's null is a valid way to leave
    // the reference empty.
    Write("scenes/refs.json", R"({"objects": [
      {"name": "Plain", "components": [{"type": "Probe", "sprite": "Star"}]},
      {"name": "Moving", "components": [{"type": "Probe", "sprite": "Moon"}, {"type": "Mover"}]},
      {"name": "A", "components": [{"type": "Holder", "base": "Moving"}]},
      {"name": "B", "components": [{"type": "Holder", "base": {"object": "Moving", "component": "Mover"}}]},
      {"name": "C", "components": [{"type": "Holder", "base": null}]}
    ]})");
    ASSERT_EQ(Load("refs"), "");
    Mover* mover = Object("Moving")->GetComponent<Mover>();
    EXPECT_EQ(Object("A")->GetComponent<Holder>()->base.get(), mover);
    EXPECT_EQ(Object("B")->GetComponent<Holder>()->base.get(), mover);
    EXPECT_FALSE(Object("C")->GetComponent<Holder>()->base);
    EXPECT_EQ(ProbeOf("Plain")->sprite->name, "Star");
    EXPECT_EQ(ProbeOf("Moving")->sprite->name, "Moon");  // from the loader, then kept
    // The loader makes a new Sprite on each call, so equal pointers prove that it was not asked a
    // second time.
    EXPECT_EQ(Assets::Find<Sprite>("Moon"), ProbeOf("Moving")->sprite);
}

// A scene read ahead to check it is what the next load of that name gets, once: the file is
// read again afterwards, so a later change of it is seen.
TEST_F(SceneIoTest, AKeptSceneServesTheNextLoadOfItsNameOnly) {
    Write("scenes/level.json", R"({"objects": [{"name": "Before"}]})");
    std::string error;
    // Prepare reads the file as it stands now, with "Before" in it. The rewrite below therefore
    // can't change what was read ahead.
    auto ahead = source.Prepare("level", error);
    ASSERT_TRUE(ahead) << error;
    Write("scenes/level.json", R"({"objects": [{"name": "After"}]})");
    // Hands the prepared scene over to the source, so ahead must not be used after this.
    source.Keep("level", std::move(ahead));
    ASSERT_EQ(Load("level"), "");
    EXPECT_NE(Object("Before"), nullptr);
    // The kept scene was used up by the first load, so this one reads the disk and finds "After".
    // The load also replaces the active scene, which is why "Before" is gone.
    ASSERT_EQ(Load("level"), "");
    EXPECT_NE(Object("After"), nullptr);
    EXPECT_EQ(Object("Before"), nullptr);
}
