// Balls: creation, waking by contact, camera registrations and hit sounds.
#include "gameplay/ball.h"

#include <gtest/gtest.h>

#include "gameplay/ball_assets.h"
#include "gameplay/level_fixture.h"
#include "platform/render/mesh.h"

using namespace level_test;

namespace {
class BallTest : public LevelTest {
protected:
    CameraController* camera = nullptr;
    void SetUp() override {
        LevelTest::SetUp();
        camera = MakeCamera();
    }
    static dd::Collision2D ContactWith(Ball* other, glm::vec2 relativeVelocity = {0, 0}) {
        dd::Collision2D c;
        if (other) c.gameObject = &other->gameObject();
        c.relativeVelocity = relativeVelocity;
        return c;
    }
};
}  // namespace

TEST_F(BallTest, CreationSetsStateColourBodyAndAnIndependentSize) {
    auto shared = std::make_shared<dd::Material>();
    shared->color = dd::Color::White();
    Ball* asleep = MakeBall({0, 0}, false, true, shared);
    Ball* awake = MakeBall({1, 0}, true, true, shared);

    EXPECT_FALSE(asleep->IsActive());
    EXPECT_EQ(asleep->mat->color, asleep->inactiveColor);
    EXPECT_EQ(asleep->myRB->bodyType, dd::RigidbodyType2D::Kinematic);
    EXPECT_TRUE(awake->IsActive());
    EXPECT_EQ(awake->myRB->bodyType, dd::RigidbodyType2D::Dynamic);
    EXPECT_NE(awake->mat->color, awake->inactiveColor);
    // Only the pre-active ball registers with the camera.
    EXPECT_EQ(camera->balls, std::vector<dd::ObjectRef>{&awake->gameObject()});

    // Each ball recolours its own copy; the shared material is untouched.
    EXPECT_NE(asleep->mat, awake->mat);
    EXPECT_EQ(shared->color, dd::Color::White());

    glm::vec3 s1 = asleep->transform().localScale(), s2 = awake->transform().localScale();
    for (glm::vec3 s : {s1, s2}) {
        EXPECT_GE(s.x, 0.1f);
        EXPECT_LE(s.x, 0.2f);
        EXPECT_EQ(s.y, s.x);
        EXPECT_EQ(s.z, s.x);
    }
    EXPECT_NE(s1.x, s2.x);
}

TEST_F(BallTest, TakesTheHoldersMeshOrKeepsItsOwn) {
    auto own = std::make_shared<dd::Mesh>();
    Ball* before = MakeBall({0, 0});
    before->GetComponent<dd::MeshFilter>()->mesh = own;

    auto skin = std::make_shared<dd::Mesh>();
    auto* holder = engine.CreateObjectForBuilding("BallAssets")->AddComponent<BallAssets>();
    holder->meshes = {std::make_shared<dd::Mesh>(), skin};
    holder->meshIndex = 1;
    engine.FinishBuilding(holder->gameObject());
    auto* second = engine.CreateObject("BallAssets 2")->AddComponent<BallAssets>();

    Ball* after = MakeBall({1, 0});
    EXPECT_EQ(before->GetComponent<dd::MeshFilter>()->mesh, own);
    EXPECT_EQ(after->GetComponent<dd::MeshFilter>()->mesh, skin);
    dd::ObjectRef secondObject = &second->gameObject();
    Frame();
    EXPECT_FALSE(secondObject);  // the second holder destroyed itself
    EXPECT_EQ(BallAssets::Instance.get(), holder);
}

TEST_F(BallTest, AnActiveBallWakesAnInactiveOneWhichRegistersTwice) {
    Ball* a = MakeBall({0, 1}, true);
    Ball* b = MakeBall({0, 0});
    Ball* lost = MakeBall({2, 1}, true);
    Ball* c = MakeBall({2, 0});
    lost->gameObject().SetTag("CollidedBall");
    camera->balls.clear();
    camera->AddBall(a->transform());

    // The active side never changes; the inactive side wakes once.
    a->OnCollisionEnter2D(ContactWith(b));
    b->OnCollisionEnter2D(ContactWith(a));
    b->OnCollisionEnter2D(ContactWith(a));  // already active: nothing more
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(camera->balls.size(), 3u);
    EXPECT_EQ(CountOf(camera->balls, &b->gameObject()), 2u);

    // A lost ball, sand and walls wake nothing.
    c->OnCollisionEnter2D(ContactWith(lost));
    c->OnCollisionEnter2D(ContactWith(nullptr));
    EXPECT_FALSE(c->IsActive());

    // The destroyer takes one registration: a woken ball keeps its second.
    b->PrepareToDestroy();
    EXPECT_EQ(CountOf(camera->balls, &b->gameObject()), 1u);
}

TEST_F(BallTest, ContactsFasterThanEightPlayAHitAtSpeedOverAHundred) {
    MakeSoundManager();
    // Each hit on its own, not a burst that the mixer's cap would merge.
    engine.Service<dd::AudioService>().backend().oneShotCap = {};
    Ball* ball = MakeBall({0, 0});
    struct Case {
        glm::vec2 velocity;
        float volume;  // < 0: no sound
    };
    const Case cases[] = {{{8, 0}, -1}, {{0, -8.5f}, 0.085f}, {{30, -40}, 0.5f}, {{150, 0}, 1}};
    for (const Case& c : cases) {
        size_t before = Played().size();
        ball->OnCollisionEnter2D(ContactWith(nullptr, c.velocity));
        if (c.volume < 0) {
            EXPECT_EQ(Played().size(), before) << c.velocity.x;
            continue;
        }
        ASSERT_EQ(Played().size(), before + 1) << c.velocity.x;
        EXPECT_EQ(Played().back().clip, "hit");
        EXPECT_NEAR(Played().back().volume, c.volume, 1e-6) << c.velocity.x;
    }
    // The volume stays on the source until the next effect: a click is at full volume again.
    SoundManager::Instance->Ball();
    EXPECT_EQ(Played().back().clip, "ball");
    EXPECT_EQ(Played().back().volume, 1.0f);
}

TEST_F(BallTest, UnderRealPhysicsAFallingBallWakesTheOneItLandsOn) {
    // A floor under the sleeping ball only; the far ball hangs in the air with nothing below it.
    dd::GameObject* floor = engine.CreateObject("Floor");
    floor->transform().SetPosition({0, -1, 0});
    auto* box = floor->AddComponent<dd::BoxCollider2D>();
    box->size = {2, 0.5f};
    box->Rebuild();
    Ball* sleeper = MakeBall({0, 0}, false, true);
    Ball* faller = MakeBall({0, 1.5f}, true, true);
    Ball* far = MakeBall({4, 0}, false, true);
    glm::vec3 farStart = far->transform().position();

    RunFor(1.5f);
    EXPECT_TRUE(sleeper->IsActive());
    EXPECT_EQ(sleeper->myRB->bodyType, dd::RigidbodyType2D::Dynamic);
    EXPECT_EQ(CountOf(camera->balls, &sleeper->gameObject()), 2u);
    EXPECT_EQ(CountOf(camera->balls, &faller->gameObject()), 1u);
    EXPECT_FALSE(far->IsActive());
    EXPECT_EQ(far->transform().position(), farStart);
}

TEST_F(BallTest, DrawsItsSizeFromItsRange) {
    for (auto [lo, hi] : {std::pair{0.25f, 0.25f}, std::pair{0.3f, 0.05f}}) {
        dd::GameObject* o = engine.CreateObjectForBuilding("Ball");
        o->AddComponent<dd::MeshRenderer>()->sharedMaterial = std::make_shared<dd::Material>();
        Ball* ball = o->AddComponent<Ball>();
        ball->sizeMin = lo;
        ball->sizeMax = hi;
        engine.FinishBuilding(*o);
        float s = ball->transform().localScale().x;
        EXPECT_GE(s, std::min(lo, hi));  // a reversed range is read the right way round
        EXPECT_LE(s, std::max(lo, hi));
    }
}
