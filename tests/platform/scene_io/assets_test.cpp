// The asset database with a dummy asset type.
#include "scene_fixture.h"

struct Clip {
    std::string name;
};

TEST_F(SceneIoTest, AssetsAreFoundByTypeAndNameAndLoadedOnceOnDemand) {
    auto drum = std::make_shared<Clip>(Clip{"drum"});
    Assets::Register<Clip>("drum", drum);
    EXPECT_EQ(Assets::Find<Clip>("drum"), drum);
    EXPECT_EQ(Assets::Find<Sprite>("drum"), nullptr);  // another type, another name space

    std::string why;
    EXPECT_EQ(Assets::Find<Clip>("bell", &why), nullptr);
    // The reason names both ways a lookup can succeed, as neither a registration nor a loader
    // exists for this name yet.
    EXPECT_EQ(why, "not registered, and no loader for Clip assets");

    int loads = 0;
    Assets::SetLoader<Clip>([&](const std::string& name) -> std::shared_ptr<Clip> {
        ++loads;
        return name == "bell" ? std::make_shared<Clip>(Clip{name}) : nullptr;
    });
    auto bell = Assets::Find<Clip>("bell");
    ASSERT_TRUE(bell);
    EXPECT_EQ(Assets::Find<Clip>("bell"), bell);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Assets::Find<Clip>("drum"), drum);  // registered ones never reach the loader
    EXPECT_EQ(Assets::Find<Clip>("gong"), nullptr);
    EXPECT_EQ(Assets::Find<Clip>("gong"), nullptr);
    // One load for the bell and one for each of the two gong lookups.
    EXPECT_EQ(loads, 3);  // failures are not remembered

    Assets::Remove<Clip>("drum");
    EXPECT_EQ(Assets::Find<Clip>("drum"), nullptr);
    Assets::Clear();
    // The old bell is still held by the test, so the new one must have a different address.
    EXPECT_NE(Assets::Find<Clip>("bell"), bell);  // loaded afresh: the loader stays
    // The removed drum went to the loader as the fourth call, and the bell after Clear was the
    // fifth.
    EXPECT_EQ(loads, 5);
    // The loader outlasts Clear and refers to the local counter, so it has to go before the test
    // returns.
    Assets::RemoveLoader<Clip>();
}

TEST_F(SceneIoTest, PathsAreShownFromTheContentFolder) {
    // A path under the content root is shown from "content/" on; one outside it is left as it is.
    EXPECT_EQ(Assets::DisplayPath(Assets::ContentRoot() / "scenes" / "lvl 3.json"),
              "content/scenes/lvl 3.json");
    EXPECT_EQ(Assets::DisplayPath("/elsewhere/x.json"), "/elsewhere/x.json");
}
