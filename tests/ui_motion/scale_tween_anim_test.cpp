// ScaleTweenAnim: grows in on every enabling, or once.
#include "ui_motion/scale_tween_anim.h"

#include <gtest/gtest.h>

#include "motion_fixture.h"

using namespace dd;

// Both settings go through the same steps: a first enabling that must animate, then two more that
// replay only when once is false.
TEST_F(UiMotionTest, ScaleTweenAnimReplaysOnEachEnablingOrOnlyOnce) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once ? "once per lifetime" : "every enabling");
        GameObject* o = Make();
        o->transform().SetLocalScale({1, 1, 7});
        auto* s = o->AddComponent<ScaleTweenAnim>();
        s->DefaultScaleValue = {2, 2, 2};
        s->IsAnimOncePerSceneActive = once;
        o->SetActive(true);
        EXPECT_EQ(o->transform().localScale(), glm::vec3(0, 0, 2));  // z is not animated
        Run(0.5f);
        EXPECT_EQ(o->transform().localScale(), glm::vec3(2, 2, 2));

        // Half scale serves as a marker: a replay overwrites it with zero, while the once setting
        // must leave it alone. No frame runs between the two cycles, so a tween left from the
        // first would make running() 2.
        o->transform().SetLocalScale(glm::vec3(0.5f));
        o->SetActive(false);
        o->SetActive(true);
        o->SetActive(false);
        o->SetActive(true);
        EXPECT_EQ(running(), once ? 0 : 1);  // never stacked
        EXPECT_EQ(o->transform().localScale(), once ? glm::vec3(0.5f) : glm::vec3(0, 0, 2));
        Run(0.5f);
        EXPECT_EQ(o->transform().localScale(), once ? glm::vec3(0.5f) : glm::vec3(2));
    }
}
