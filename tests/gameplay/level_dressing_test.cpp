// Turning and sliding obstacles, and the colour theme.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameplay/level_fixture.h"
#include "gameplay/level_theme.h"
#include "gameplay/rotate_object.h"
#include "gameplay/rotating.h"
#include "gameplay/shuttle.h"

using namespace level_test;

namespace {
using DressingTest = LevelTest;

// The angle comes back as the transform reports it, so a turn below zero may read as one close to
// 360; a caller that needs a sign folds it first.
float ZDegrees(const dd::Transform& t) {
    return t.eulerAngles().z;
}
}  // namespace

// Half a second at 90 degrees per second is 45 degrees. The sign is pinned too: anticlockwise
// lowers z and clockwise raises it. RunFor makes 30 frames of 1.5 degrees each, so a single frame
// missed or counted twice would break the 0.01 tolerance.
TEST_F(DressingTest, RotateobjectTurnsBySpeedTimesDirectionPerSecond) {
    struct Case {
        Rotateobject::Direction direction;
        float degrees;  // after half a second at 90 degrees per second
    };
    for (Case c : {Case{Rotateobject::Direction::anticlockwise, -45},
                   Case{Rotateobject::Direction::clockwise, 45}}) {
        dd::GameObject* o = engine.CreateObjectForBuilding("spinner");
        auto* spin = o->AddComponent<Rotateobject>();
        spin->speed = 90;
        spin->direction = c.direction;
        engine.FinishBuilding(*o);
        RunFor(0.5f);
        float z = ZDegrees(o->transform());
        // Brings the angle into the signed range of the expected values: 315 becomes -45, while 45
        // stays as it is.
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, c.degrees, 0.01f);
        // Positive turns +x toward +y.
        EXPECT_NEAR(o->transform().right().y, std::sin(glm::radians(c.degrees)), 1e-4);
        engine.Destroy(o);
        Frame();
    }
}

// The speed is left at the component's default, which the test pins at 5 degrees per second.
TEST_F(DressingTest, RotatingTurnsPerSecondOfPhysicsTimeWhateverTheFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        dd::Engine e;  // a fresh clock and world per frame rate
        dd::GameObject* o = e.CreateObjectForBuilding("paddle");
        o->AddComponent<dd::Rigidbody2D>()->bodyType = dd::RigidbodyType2D::Kinematic;
        o->AddComponent<dd::BoxCollider2D>();
        auto* rot = o->AddComponent<Rotating>();
        e.FinishBuilding(*o);
        e.Tick(1.0f / fps);  // started: from now on every fixed step turns it
        // Angle and clock are both sampled after the first tick, so the start-up frame counts in
        // neither.
        float startAngle = rot->rb->rotation();
        double startTime = e.time().fixedTime;
        while (e.time().fixedTime - startTime < 2.0 - 1e-6) e.Tick(1.0f / fps);
        // fixedTime moves in whole physics steps and can end slightly past 2, so the expected
        // angle is worked out from the time that really passed, not from a flat 10 degrees.
        double seconds = e.time().fixedTime - startTime;
        EXPECT_NEAR(seconds, 2.0, 0.03) << fps;
        EXPECT_NEAR(rot->rb->rotation() - startAngle, 5 * seconds, 0.01) << fps;
    }
}

// A slider keeps to its range either side of where it stood, is back there after each period,
// and shoves a ball resting in its way.
TEST_F(DressingTest, AShuttleSlidesWithinItsRangeAndPushesWhatItMeets) {
    dd::GameObject* o = engine.CreateObjectForBuilding("slider");
    o->transform().SetPosition({1, -2, 0});
    o->transform().SetLocalScale({1.2f, 0.2f, 1});
    o->AddComponent<dd::Rigidbody2D>()->bodyType = dd::RigidbodyType2D::Kinematic;
    o->AddComponent<dd::BoxCollider2D>();
    auto* slider = o->AddComponent<Shuttle>();
    // Set before FinishBuilding, so the component wakes with these values. From x = 1 the centre
    // travels between -0.5 and 2.5, which takes in the ball's place at x = 2.
    slider->range = 1.5f;
    slider->period = 2;
    engine.FinishBuilding(*o);
    dd::GameObject* ball = engine.CreateObjectForBuilding("ball");
    ball->transform().SetPosition({2.0f, -2, 0});
    auto* body = ball->AddComponent<dd::Rigidbody2D>();
    // Without gravity the ball stays at the slider's height, and only a push can move it.
    body->gravityScale = 0;
    ball->AddComponent<dd::CircleCollider2D>()->radius = 0.15f;
    engine.FinishBuilding(*ball);

    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 120; ++i) {  // two seconds: one trip there and back
        Frame();
        const glm::vec2 at = slider->rb->position();
        EXPECT_NEAR(at.y, -2, 1e-4f);
        lo = std::min(lo, at.x), hi = std::max(hi, at.x);
    }
    EXPECT_NEAR(hi, 2.5f, 0.05f);
    EXPECT_NEAR(lo, -0.5f, 0.05f);
    // A full trip is 6 units in 2 seconds, on average 0.05 per frame, so the tolerance allows
    // about two frames of lag.
    EXPECT_NEAR(slider->rb->position().x, 1, 0.1f);
    EXPECT_GT(std::abs(body->position().x - 2.0f), 0.3f);  // knocked aside
}

TEST_F(DressingTest, LevelThemePaintsEveryMaterialAndPublishesThePaletteOfOneEntry) {
    // Four neighbouring colours per list: the last digit names the entry and the leading one the
    // list, so 0x203 can only be sand entry 3. A swapped list or a mismatched index therefore
    // shows.
    auto make = [](unsigned base) {
        std::vector<dd::Color> colors;
        for (unsigned i = 0; i < 4; ++i) colors.push_back(dd::Color::Hex(base + i));
        return colors;
    };
    std::set<int> seen;
    for (int seed = 1; seed <= 20; ++seed) {
        // Seeded before the theme is built, so that its pick is repeatable for each seed.
        dd::Random::InitState(seed);
        dd::GameObject* o = engine.CreateObjectForBuilding("Theme");
        auto* theme = o->AddComponent<LevelTheme>();
        theme->wallColors = make(0x100);
        theme->sandColors = make(0x200);
        theme->sandWallColors = make(0x300);
        theme->bgColors = make(0x400);
        for (unsigned i = 0; i < 4; ++i) {
            ThemePalette p;
            p.name = "theme " + std::to_string(i);
            p.peg = dd::Color::Hex(0x500 + i);
            p.spinner = dd::Color::Hex(0x600 + i);
            p.fill = dd::Color::Hex(0x700 + i);
            theme->palettes.push_back(p);
        }
        // Each slot gets its own material; with a shared one, a later colour would overwrite an
        // earlier one.
        theme->wall = std::make_shared<dd::Material>();
        theme->sand = std::make_shared<dd::Material>();
        theme->sandWall = std::make_shared<dd::Material>();
        theme->bg = std::make_shared<dd::Material>();
        theme->peg = std::make_shared<dd::Material>();
        theme->spinner = std::make_shared<dd::Material>();
        theme->fill = std::make_shared<dd::Material>();
        // The palette is static and outlives each theme. Two seeds may pick the same entry and
        // leave equal colours, so only a changed revision shows that this theme published again.
        const std::uint64_t revision = LevelTheme::PaletteRevision();
        engine.FinishBuilding(*o);

        int n = theme->RandColor;
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 4);
        seen.insert(n);
        EXPECT_EQ(theme->wall->color, dd::Color::Hex(0x100 + unsigned(n)));
        EXPECT_EQ(theme->sand->color, dd::Color::Hex(0x200 + unsigned(n)));
        EXPECT_EQ(theme->sandWall->color, dd::Color::Hex(0x300 + unsigned(n)));
        EXPECT_EQ(theme->bg->color, dd::Color::Hex(0x400 + unsigned(n)));
        // Peg, spinner and fill come from the palette record, the four before them from the
        // separate lists; all must use the same index.
        EXPECT_EQ(theme->peg->color, dd::Color::Hex(0x500 + unsigned(n)));
        EXPECT_EQ(theme->spinner->color, dd::Color::Hex(0x600 + unsigned(n)));
        EXPECT_EQ(theme->fill->color, dd::Color::Hex(0x700 + unsigned(n)));
        // The palette every themed drawing reads: the record with the theme's four colours.
        const ThemePalette& current = LevelTheme::CurrentPalette();
        EXPECT_NE(LevelTheme::PaletteRevision(), revision);
        EXPECT_EQ(current.name, "theme " + std::to_string(n));
        // The records above leave sand and sky unset, so these values must have been filled in
        // from sandColors and bgColors.
        EXPECT_EQ(current.sand, dd::Color::Hex(0x200 + unsigned(n)));
        EXPECT_EQ(current.sky, dd::Color::Hex(0x400 + unsigned(n)));
        engine.Destroy(o);
    }
    // With every pick already checked to lie in 0 to 3, four distinct values mean that each entry
    // can be chosen.
    EXPECT_EQ(seen.size(), 4u);
}
