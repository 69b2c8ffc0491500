// The goal container, the failure zone and the destroyer decide a level and tidy up its balls.
#include "gameplay/finish.h"

#include <gtest/gtest.h>

#include "gameplay/destroyer.h"
#include "gameplay/fail_collider.h"
#include "gameplay/level_fixture.h"
#include "platform/anim/animator.h"
#include "platform/ui/widgets.h"

using namespace level_test;

namespace {
// A level of ten sleeping balls (goal 8) with a goal container, a failure zone and the panels.
class ZonesTest : public LevelTest {
protected:
    CameraController* camera = nullptr;
    GameManager* manager = nullptr;
    UIManager* panels = nullptr;
    dd::GameObject* lfPanel = nullptr;
    Finish* finish = nullptr;
    dd::Animator* box = nullptr;
    FailCollider* zone = nullptr;
    FakeAds* ads = nullptr;
    std::vector<Ball*> balls;
    std::vector<int> wins;
    int winToken = 0;

    void SetUp() override {
        LevelTest::SetUp();
        ads = MakeAds();
        camera = MakeCamera();
        for (int i = 0; i < 10; ++i) balls.push_back(MakeBall({float(i), 0}));
        manager = MakeGameManager();

        lfPanel = engine.CreateObject("LF Panel");
        lfPanel->SetActive(false);
        panels = engine.CreateObject("UI")->AddComponent<UIManager>();
        panels->LfPanel = lfPanel;

        dd::GameObject* container = engine.CreateObjectForBuilding("Finish");
        container->transform().SetPosition({2, -50, 0});
        container->AddComponent<dd::Animator>();
        finish = container->AddComponent<Finish>();
        finish->textMesh = container->AddComponent<dd::TextMesh>();
        finish->confetti = container->AddComponent<dd::ParticleSystem>();
        box = engine.CreateObject("Box", &container->transform())->AddComponent<dd::Animator>();
        finish->boxAnim = box;
        engine.FinishBuilding(*container);

        zone = engine.CreateObject("Fail")->AddComponent<FailCollider>();
        winToken = GameManager::OnWin.Add([this](int points) { wins.push_back(points); });
        Frame();
        ASSERT_EQ(manager->GetGoal(), 8);
    }
    void TearDown() override {
        GameManager::OnWin.Remove(winToken);
        LevelTest::TearDown();
    }

    dd::Collider2D& ColliderOf(int i) { return *balls[size_t(i)]->GetComponent<dd::Collider2D>(); }
    void Arrive(int i) { finish->OnTriggerEnter2D(ColliderOf(i)); }
    void Lose(int i) { zone->OnTriggerEnter2D(ColliderOf(i)); }
    std::string Text() const { return finish->textMesh->text; }
    int Closed() const { return box->TriggerHistory("Closed"); }
    int FailsReported() const {
        return int(std::count(ads->calls.begin(), ads->calls.end(),
                              Action(Actiontype::Lvl_Fail) + " (0, 0)"));  // no level number set
    }
};
}  // namespace

TEST_F(ZonesTest, EightBallsOneSecondApartCountDownAndWinJustOverTwoSecondsAfterTheLast) {
    RunFor(1.1f);
    EXPECT_EQ(Text(), "8");  // the goal, shown a second after the start
    std::vector<std::string> texts;
    for (int i = 0; i < 8; ++i) {
        if (i > 0) RunFor(1);
        Arrive(i);
        texts.push_back(Text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(box->TriggerHistory("Ball In"), 8);
    EXPECT_TRUE(finish->isComplete);
    // The first arrival already sent the camera to the container.
    EXPECT_TRUE(camera->finished);
    EXPECT_EQ(camera->finishPos, glm::vec3(2, -50, -10));

    RunFor(1.95f);
    EXPECT_EQ(Closed(), 0);
    EXPECT_TRUE(wins.empty());
    RunFor(0.1f);
    EXPECT_EQ(Closed(), 1);
    EXPECT_EQ(wins, std::vector<int>{8});
    EXPECT_EQ(finish->confetti->playCount(), 1);
    EXPECT_EQ(UIManager::CurrentState, UIManager::GameState::LC);
    EXPECT_FALSE(finish->isActive);

    RunFor(2);  // the win is reported to the advertising rules 1.5 s later, once
    EXPECT_EQ(ads->calls.back(), Page(PageType::LCPage) + " (0, 0)");  // no level number set
    EXPECT_EQ(wins.size(), 1u);
}

TEST_F(ZonesTest, ShortOfTheGoalTheContainerKeepsWatchingAndWinsTwoSecondsAfterTheGoal) {
    for (int i = 0; i < 7; ++i) {
        Arrive(i);
        RunFor(1);
    }
    RunFor(5);  // a long quiet spell short of the goal closes nothing
    EXPECT_TRUE(finish->isActive);
    EXPECT_TRUE(wins.empty());
    Arrive(7);
    EXPECT_EQ(Text(), "0");
    EXPECT_TRUE(finish->isComplete);
    RunFor(1.9f);
    EXPECT_TRUE(wins.empty());
    RunFor(0.2f);
    EXPECT_EQ(Closed(), 1);
    EXPECT_EQ(wins, std::vector<int>{8});
    EXPECT_FALSE(finish->isActive);
    EXPECT_EQ(UIManager::CurrentState, UIManager::GameState::LC);
}

TEST_F(ZonesTest, ABallBouncingOutAndBackInCountsOnce) {
    for (int i = 0; i < 7; ++i) Arrive(i);
    Arrive(6);
    Arrive(6);
    EXPECT_EQ(finish->currentAmount, 7);
    EXPECT_EQ(FailCollider::BowlCollectedCount, 7);
    EXPECT_EQ(Text(), "1");
    EXPECT_FALSE(finish->isComplete);
    RunFor(3);
    EXPECT_TRUE(wins.empty());
}

TEST_F(ZonesTest, ALostBallShowsTheFailedPanelOnceThreeSecondsLater) {
    Lose(0);
    EXPECT_EQ(balls[0]->gameObject().tag(), "CollidedBall");
    Lose(0);  // retagged: no zone counts it again
    EXPECT_EQ(UIManager::count, 1);
    RunFor(2.9f);
    EXPECT_FALSE(lfPanel->activeSelf());
    RunFor(0.2f);
    EXPECT_TRUE(lfPanel->activeSelf());
    EXPECT_EQ(UIManager::CurrentState, UIManager::GameState::LF);

    Lose(1);  // schedules another run, which does nothing
    EXPECT_EQ(zone->count, 1);
    RunFor(4);
    EXPECT_EQ(zone->i, 1);
    EXPECT_EQ(FailsReported(), 1);
    EXPECT_EQ(ads->calls.back(), Page(PageType::LFPage) + " (0, 0)");  // no level number set

    // Arrivals after the fail count down, below zero too, but never complete the level.
    for (int i = 2; i < 10; ++i) Arrive(i);
    EXPECT_EQ(Text(), "0");
    EXPECT_FALSE(finish->isComplete);
    RunFor(3);
    EXPECT_EQ(Closed(), 0);
    EXPECT_TRUE(wins.empty());
}

TEST_F(ZonesTest, ALevelHasOneOutcomeTheFirst) {
    // A fail run scheduled before the win finds the level won and does nothing.
    Lose(9);
    RunFor(0.5f);
    for (int i = 0; i < 8; ++i) Arrive(i);
    RunFor(2.1f);  // closed with a win at 2.5 s
    EXPECT_EQ(wins, std::vector<int>{8});
    RunFor(1);  // the fail run at 3 s
    EXPECT_FALSE(lfPanel->activeSelf());
    EXPECT_EQ(UIManager::CurrentState, UIManager::GameState::LC);
    EXPECT_EQ(FailsReported(), 0);
}

TEST_F(ZonesTest, AFailRunThatFindsTheGoalMetDoesNothingAndTheContainerWins) {
    Lose(9);
    RunFor(2);
    for (int i = 0; i < 8; ++i) Arrive(i);
    EXPECT_TRUE(finish->isComplete);
    RunFor(1.1f);  // the fail run at 3 s, before the container closes at 4 s
    EXPECT_FALSE(lfPanel->activeSelf());
    EXPECT_EQ(UIManager::CurrentState, UIManager::GameState::Play);
    RunFor(2);
    EXPECT_EQ(wins, std::vector<int>{8});
    EXPECT_EQ(UIManager::CurrentState, UIManager::GameState::LC);
    EXPECT_EQ(FailsReported(), 0);
}

TEST_F(ZonesTest, ABallLostOnceTheContainerHoldsTheGoalSchedulesNothing) {
    for (int i = 0; i < 8; ++i) Arrive(i);
    Lose(8);
    Lose(9);
    RunFor(4);
    EXPECT_FALSE(lfPanel->activeSelf());
    EXPECT_EQ(UIManager::CurrentState, UIManager::GameState::LC);
}

TEST_F(ZonesTest, TheFillClosesATenthOfTheGapEachFrameAndIsFullForAGoalOfZero) {
    dd::Animator* fill = finish->GetComponent<dd::Animator>();
    for (int i = 0; i < 4; ++i) Arrive(i);
    Frame();
    EXPECT_FLOAT_EQ(finish->goalPercent, 0.5f);
    EXPECT_NEAR(fill->GetFloat("CompleteLevel"), 0.05f, 1e-6);
    RunFor(2);
    EXPECT_NEAR(fill->GetFloat("CompleteLevel"), 0.5f, 1e-3);

    manager->levelGoal = 0;
    Frame();
    EXPECT_EQ(finish->goalPercent, 1.0f);
}

TEST_F(ZonesTest, TheDestroyerShrinksBallsTowardItsCentreAndLetsThemGo) {
    auto* destroyer = engine.CreateObject("Destroyer")->AddComponent<Destroyer>();
    destroyer->transform().SetPosition({0, -10, 0});
    // Two balls in the same frame, one of them woken (registered twice).
    camera->balls.clear();
    for (int i : {3, 4}) camera->AddBall(balls[size_t(i)]->transform());
    camera->AddBall(balls[4]->transform());
    destroyer->OnTriggerEnter2D(ColliderOf(3));
    destroyer->OnTriggerEnter2D(ColliderOf(4));
    EXPECT_EQ(camera->balls, std::vector<dd::ObjectRef>{&balls[4]->gameObject()});

    // Each leaves the list on the first frame its scale, × 0.9 per frame, is at most 0.01.
    std::vector<int> expected;
    for (int i : {3, 4}) {
        float s = balls[size_t(i)]->transform().localScale().x;
        int frames = 0;
        while (s > 0.01f) s *= 0.9f, ++frames;
        expected.push_back(frames);
    }
    std::vector<int> left(2, -1);
    for (int frame = 1; frame <= 40; ++frame) {
        Frame();
        for (int k = 0; k < 2; ++k)
            if (left[size_t(k)] < 0 &&
                CountOf(destroyer->items, &balls[size_t(3 + k)]->gameObject()) == 0)
                left[size_t(k)] = frame;
    }
    EXPECT_EQ(left, expected);
    for (int k : {0, 1}) {
        EXPECT_GE(expected[size_t(k)], 22);
        EXPECT_LE(expected[size_t(k)], 29);
    }
    // Drawn most of the way to the centre, and left in the scene.
    glm::vec3 p = balls[3]->transform().position();
    EXPECT_NEAR(p.y, -10, 1.0f);
    EXPECT_TRUE(balls[3]->gameObject().activeSelf());
}
