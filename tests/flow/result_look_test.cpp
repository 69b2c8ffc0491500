// The won look of the result panel: stars by the share of balls collected, and the coin line
// counting up to its number each time the panel shows.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "flow/result_stars.h"
#include "gameplay/level_fixture.h"
#include "platform/ui/widgets.h"
#include "ui_motion/count_up_text.h"

using namespace level_test;

namespace {
using ResultLookTest = LevelTest;

TEST(ResultStars, OneForTheWinTwoFromNinetyPercentThreeForEveryBall) {
    struct Case {
        int collected, balls, stars;
    };
    for (Case c : {Case{8, 10, 1}, Case{9, 10, 2}, Case{10, 10, 3}, Case{26, 30, 1},
                   Case{27, 30, 2}, Case{29, 30, 2}, Case{31, 30, 3}, Case{0, 0, 3}}) {
        EXPECT_EQ(StarsFor(c.collected, c.balls), c.stars) << c.collected << " of " << c.balls;
    }
}

TEST_F(ResultLookTest, ShowingThePanelLightsTheEarnedStarsAndCountsTheCoinsUp) {
    GameManager* manager = MakeGameManager();
    manager->ballCount = 10;
    manager->collectedAmount = 9;

    dd::GameObject* panel = engine.CreateObject("Won");
    panel->SetActive(false);
    auto* stars = panel->AddComponent<ResultStars>();
    dd::Text* star[3];
    for (int i = 0; i < 3; ++i)
        star[i] = engine.CreateObject("Star", &panel->transform())->AddComponent<dd::Text>();
    stars->star1 = star[0];
    stars->star2 = star[1];
    stars->star3 = star[2];
    auto* coins = engine.CreateObject("Coins", &panel->transform())->AddComponent<dd::Text>();
    auto* count = coins->gameObject().AddComponent<CountUpText>();
    count->time = 0.5f;
    count->delay = 0.25f;

    coins->text = "+90";  // as the panel manager writes it before the panel shows
    panel->SetActive(true);
    EXPECT_EQ(stars->shown, 2);
    EXPECT_EQ(star[0]->color, stars->onColor);
    EXPECT_EQ(star[1]->color, stars->onColor);
    EXPECT_EQ(star[2]->color, stars->offColor);
    EXPECT_EQ(coins->text, "+0");

    int last = 0;
    bool between = false;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        const int shown = std::stoi(coins->text.substr(1));
        EXPECT_GE(shown, last) << "counts up, never down";
        between = between || (shown > 0 && shown < 90);
        last = shown;
    }
    EXPECT_TRUE(between);
    EXPECT_EQ(coins->text, "+90");

    // Shown again (a later level's panel): counts again, to the new number.
    panel->SetActive(false);
    coins->text = "+12";
    panel->SetActive(true);
    EXPECT_EQ(coins->text, "+0");
    RunFor(1);
    EXPECT_EQ(coins->text, "+12");
}

}  // namespace
