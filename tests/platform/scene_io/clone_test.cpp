// Engine::Instantiate of live objects, through the cloners the registry installs.
#include "scene_fixture.h"

TEST_F(SceneIoTest, InstantiateOfALiveObjectPointsInternalReferencesAtTheCopy) {
    Write("scenes/live.json", R"({"objects": [
      {"name": "Outside"},
      {"name": "Root", "components": [{"type": "Probe", "count": 4, "peer": "./Child", "buddy": "Outside",
         "palettes": [{"marks": ["Root/Child", "Outside"]}],
         "onFire": [{"target": "./Child", "method": "Hit"}]}],
       "children": [{"name": "Child", "components": [{"type": "Probe"}]}]}
    ]})");
    ASSERT_EQ(Load("live"), "");
    Probe* original = ProbeOf("Root");
    int heard = 0;
    original->onFire.AddListener([&] { ++heard; });

    GameObject* copy = engine.Instantiate(original->gameObject());
    Probe* cp = copy->GetComponent<Probe>();
    Probe* copyChild = copy->transform().Find("Child")->gameObject().GetComponent<Probe>();
    ASSERT_NE(cp, original);
    EXPECT_EQ(cp->count, 4);
    EXPECT_EQ(cp->peer.get(), copyChild);                                       // inside: remapped
    EXPECT_EQ(cp->buddy.get(), Object("Outside"));                              // outside: kept
    EXPECT_EQ(cp->palettes.at(0).marks.at(0).get(), &copyChild->gameObject());  // nested record
    EXPECT_EQ(cp->palettes.at(0).marks.at(1).get(), Object("Outside"));
    EXPECT_EQ(original->peer.get(), ProbeOf("Root/Child"));

    // The copy's bound call hits the copy's child; the listener added in code stays with the
    // original.
    cp->onFire.Invoke();
    EXPECT_EQ(copyChild->hits, 1);
    EXPECT_EQ(ProbeOf("Root/Child")->hits, 0);
    EXPECT_EQ(heard, 0);
    original->onFire.Invoke();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ProbeOf("Root/Child")->hits, 1);
}
