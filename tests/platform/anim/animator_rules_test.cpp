// Animator rules: parameters set by game code moving, showing and filling scene objects.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/anim/animator_system.h"
#include "platform/audio/log_capture.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace dd {
namespace {

constexpr float kFrame = 1.0f / 16;  // exact in binary: eased moves land on their named times

using Kind = AnimatorRule::Kind;
using Action = AnimatorRule::Action;

// Builds one rule. A null target is stored as it is and leaves the rule acting on the object that
// holds the animator, which is how the tests below move or hide that object itself.
AnimatorRule Rule(std::string parameter, Kind kind, Action action, RuleValue value = {},
                  float time = 0, GameObject* target = nullptr) {
    AnimatorRule r;
    r.parameter = std::move(parameter);
    r.kind = kind;
    r.action = action;
    r.value = value;
    r.time = time;
    r.target = target;
    return r;
}

class AnimatorRules : public ::testing::Test {
protected:
    // Rounds to the nearest whole frame: Run(0.5f) is 8 ticks, Run(1) is 16 and Run(kFrame)
    // exactly one. A length that is not a multiple of 1/16 s would be cut or stretched to fit.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) engine.Tick(kFrame);
    }
    // Hands back the animator and, through the reference, its object. The rules go in before any
    // tick, so the first Run is also the first frame that sees them.
    Animator* Make(GameObject*& object, std::vector<AnimatorRule> rules) {
        object = engine.CreateObject("animated");
        auto* a = object->AddComponent<Animator>();
        a->rules = std::move(rules);
        return a;
    }
    Engine engine;
};

TEST_F(AnimatorRules, BoolsShowAndHidePanelsAndLeaveThemAloneWhileUnchanged) {
    GameObject* win = engine.CreateObject("Win panel");
    GameObject* lose = engine.CreateObject("Lose panel");
    GameObject* result;
    Animator* a = Make(result, {Rule("Win", Kind::Bool, Action::Activate, {}, 0, win),
                                Rule("Lose", Kind::Bool, Action::Activate, {}, 0, lose)});
    Run(kFrame);
    EXPECT_FALSE(win->activeSelf()) << "the first frame applies the parameters as they are";
    EXPECT_FALSE(lose->activeSelf());
    a->SetBool("Win", true);
    Run(kFrame);
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FALSE(lose->activeSelf());
    lose->SetActive(true);  // by code: the unchanged "Lose" does not undo it
    Run(kFrame);
    EXPECT_TRUE(lose->activeSelf());
    a->SetBool("Win", false);
    Run(kFrame);
    EXPECT_FALSE(win->activeSelf());
}

TEST_F(AnimatorRules, APanelHoldingItsOwnAnimatorComesBackWhenShown) {
    // The menu starts hidden and never woke: setting the parameter is enough.
    GameObject* menu;
    Animator* a = Make(menu, {Rule("Show", Kind::Bool, Action::Activate)});
    menu->SetActive(false);
    Run(kFrame);
    // The second true is the hard case: by then the rule has hidden the very object its animator
    // sits on, and the parameter must still be read.
    for (bool show : {true, false, true}) {
        a->SetBool("Show", show);
        Run(kFrame);
        EXPECT_EQ(menu->activeSelf(), show);
    }
}

TEST_F(AnimatorRules, ABoolEasesAMoveThereAndBackAndReversesMidWay) {
    GameObject* panel;
    Animator* a = Make(panel, {Rule("Show", Kind::Bool, Action::MoveTo, glm::vec3(0, 500, 0), 1)});
    // Set after Make and before the first tick, yet the test ends with the panel back here: the
    // rest pose is the one found when the rules first run, not when the component is added.
    panel->transform().SetLocalPosition({10, 0, 0});
    Run(kFrame);
    a->SetBool("Show", true);
    Run(0.5f);
    // An ease that is alike at both ends is at its midpoint at half time, so y is 500 / 2 = 250
    // and x, on its way from 10 to 0, is 5.
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 250) << "half-way, eased both ends";
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 5) << "x eases from its rest too";
    Run(0.5f);
    EXPECT_EQ(panel->transform().localPosition(), glm::vec3(0, 500, 0));
    panel->transform().SetLocalPosition({0, 600, 0});  // an idle rule lets others move it
    Run(0.25f);
    EXPECT_EQ(panel->transform().localPosition(), glm::vec3(0, 600, 0));

    // The way back takes up the rule's own progress, not the 600 set by hand. A quarter second
    // down and a quarter second up ends at the full value again; a reversal that started a fresh
    // one-second move could not arrive in that time.
    a->SetBool("Show", false);
    Run(0.25f);
    a->SetBool("Show", true);  // turns back before reaching rest
    Run(0.25f);
    EXPECT_EQ(panel->transform().localPosition(), glm::vec3(0, 500, 0));
    a->SetBool("Show", false);
    // From the full value to rest takes the rule's whole time, 16 frames, and must land on it
    // exactly.
    Run(1);
    EXPECT_EQ(panel->transform().localPosition(), glm::vec3(10, 0, 0)) << "back at its rest";
}

TEST_F(AnimatorRules, AFloatDrivesAFillAndAScaleBetweenRestAndValue) {
    GameObject* bar = engine.CreateObject("bar");
    auto* image = bar->AddComponent<UIImage>();
    GameObject* box;
    // Two rules read one parameter: the first fills the bar, the second scales the animator's own
    // object, with the single 2.0f standing for all three axes.
    Animator* a = Make(box, {Rule("CompleteLevel", Kind::Float, Action::Fill, {}, 0, bar),
                             Rule("CompleteLevel", Kind::Float, Action::ScaleTo, 2.0f)});
    Run(kFrame);
    EXPECT_EQ(image->fillAmount, 0) << "the parameter starts at 0";
    struct Case {
        float value, fill, scale;
    };
    // The parameter is clamped to 0..1 and then blends from rest to the rule's value. For the
    // scale, 0.5 gives 1 + 0.5 * (2 - 1) = 1.5, 2 counts as 1 and gives 2, and -1 counts as 0 and
    // leaves the rest scale of 1.
    for (Case c : {Case{0.5f, 0.5f, 1.5f}, Case{2, 1, 2}, Case{-1, 0, 1}}) {
        a->SetFloat("CompleteLevel", c.value);
        Run(kFrame);
        EXPECT_FLOAT_EQ(image->fillAmount, c.fill) << c.value;
        EXPECT_EQ(box->transform().localScale(), glm::vec3(c.scale)) << c.value;
    }
    image->fillAmount = 0.3f;  // nothing changed the parameter since: the rule stays put
    Run(kFrame);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.3f);
}

TEST_F(AnimatorRules, TriggersAreConsumedOnceForAllTheirRules) {
    GameObject* lid = engine.CreateObject("lid");
    GameObject* box;
    Animator* a =
        Make(box, {Rule("Ball In", Kind::Trigger, Action::PunchScale, 0.2f, 0.5f),
                   Rule("Ball In", Kind::Trigger, Action::MoveTo, glm::vec3(0, -1, 0), 0.5f, lid)});
    a->SetTrigger("Ball In");
    a->SetTrigger("Closed");  // no rule uses it
    EXPECT_EQ(a->TriggerCount("Ball In"), 1);
    // Half of both half-second rules: the punch stands at 1 + 0.2 and the lid half-way to -1. One
    // pending trigger started both, so the first rule to see it must not use it up before the
    // second.
    Run(0.25f);
    EXPECT_EQ(a->TriggerCount("Ball In"), 0);
    EXPECT_EQ(a->TriggerCount("Closed"), 1) << "left pending";
    EXPECT_NEAR(box->transform().localScale().x, 1.2f, 1e-5) << "at the top of the punch";
    EXPECT_FLOAT_EQ(lid->transform().localPosition().y, -0.5f);
    Run(0.25f);
    EXPECT_EQ(box->transform().localScale(), glm::vec3(1)) << "back exactly";
    EXPECT_EQ(lid->transform().localPosition(), glm::vec3(0, -1, 0));
    Run(0.5f);
    EXPECT_EQ(lid->transform().localPosition(), glm::vec3(0, -1, 0)) << "a one-shot move stays";

    // Two calls before a tick are counted, not merged, so the second waits for the next frame.
    a->SetTrigger("Ball In");
    a->SetTrigger("Ball In");
    Run(kFrame);
    EXPECT_EQ(a->TriggerCount("Ball In"), 1) << "one per frame";
    EXPECT_LT(lid->transform().localPosition().y, -0.0f);
    // One frame is an eighth of the half-second move, and an eased start has covered less than a
    // tenth by then. A move that went on from where the lid lay would still be near -1.
    EXPECT_GT(lid->transform().localPosition().y, -0.1f) << "replayed from its rest";
    Run(kFrame);
    EXPECT_EQ(a->TriggerCount("Ball In"), 0);
    // The history counts calls to SetTrigger, one earlier and two here, whether or not they have
    // been consumed.
    EXPECT_EQ(a->TriggerHistory("Ball In"), 3);
}

TEST_F(AnimatorRules, RulesThatCannotActAreSkippedWithOneLineEach) {
    LogCapture log;
    GameObject* doomed = engine.CreateObject("doomed");
    GameObject* o;
    Animator* a = Make(o, {Rule("Fill", Kind::Float, Action::Fill),  // no UIImage here
                           Rule("Punch", Kind::Float, Action::PunchScale, 1.0f),
                           Rule("Show", Kind::Bool, Action::Activate, {}, 0, doomed)});
    // Destroyed before the first tick, so the rule never gets to run with a living target.
    engine.Destroy(doomed);
    a->SetFloat("Fill", 1);
    a->SetFloat("Punch", 1);
    a->SetBool("Show", true);
    Run(0.5f);
    // The run is eight frames long, so two lines in all means that a rule which cannot act does
    // not report again on each frame.
    EXPECT_EQ(log.lines.size(), 2u);
    for (const std::string& line : log.lines)
        EXPECT_NE(line.find("'animated'"), std::string::npos) << line;
    // A punch of 1 would have shown as a scale above 1 at some point and been let go again; the
    // scale rests at 1 here.
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
}

TEST_F(AnimatorRules, ADisabledAnimatorDoesNothing) {
    GameObject* panel = engine.CreateObject("panel");
    GameObject* o;
    Animator* a = Make(o, {Rule("Show", Kind::Bool, Action::Activate, {}, 0, panel)});
    // Has to come before the first tick, because that tick would apply the unset "Show" and hide
    // the panel.
    a->SetEnabled(false);
    Run(0.25f);
    EXPECT_TRUE(panel->activeSelf()) << "an enabled one would have hidden it on its first frame";
}

}  // namespace
}  // namespace dd
