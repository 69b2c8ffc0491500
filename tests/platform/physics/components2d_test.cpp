// The physics components on a real engine: bodies follow transforms, contacts reach components.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/components2d.h"
#include "platform/physics/physics2d.h"

using namespace dd;

namespace {
struct ContactLog : Component {
    int collisions = 0, triggers = 0;
    float firstSpeed = -1;
    std::string lastOther;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++collisions;
        if (firstSpeed < 0) firstSpeed = glm::length(c.relativeVelocity);
        lastOther = c.gameObject ? c.gameObject->name() : "";
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        ++triggers;
        lastOther = other.gameObject().name();
    }
};

GameObject* MakeBall(Engine& e, glm::vec2 at, float radius = 0.25f) {
    GameObject* ball = e.CreateObject("ball");
    ball->transform().SetPosition(glm::vec3(at, 0));
    ball->AddComponent<Rigidbody2D>();
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->radius = radius;
    circle->Rebuild();  // settings changed after it was enabled
    return ball;
}

void RunFor(Engine& e, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) e.Tick(1.0f / 60);
}
}  // namespace

TEST(Physics2DComponents, BallFallsOntoAPolygonColliderAndRestsThere) {
    Engine e;
    GameObject* ground = e.CreateObject("ground");
    ground->transform().SetPosition({0, -1, 0});
    auto* poly = ground->AddComponent<PolygonCollider2D>();
    poly->SetPaths({{{-3, -1}, {3, -1}, {3, 1}, {-3, 1}}});  // top surface at y = 0
    GameObject* ball = MakeBall(e, {0, 3});
    auto* log = ball->AddComponent<ContactLog>();
    RunFor(e, 3);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
    EXPECT_GE(log->collisions, 1);
    EXPECT_EQ(log->lastOther, "ground");
    EXPECT_NEAR(log->firstSpeed, 14.7f * std::sqrt(2 * 2.75f / 14.7f), 1.0f);  // landing speed
}

TEST(Physics2DComponents, KinematicBodyHoldsItsPlaceAndATriggerIsEnteredOnce) {
    Engine e;
    GameObject* held = MakeBall(e, {0, 0});
    held->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* zone = e.CreateObject("zone");
    zone->transform().SetPosition({3, -2, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {2, 1};
    box->Rebuild();
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* faller = MakeBall(e, {3, 2});
    RunFor(e, 2);
    EXPECT_EQ(held->transform().position(), glm::vec3(0));
    EXPECT_EQ(zoneLog->triggers, 1);
    EXPECT_EQ(zoneLog->lastOther, "ball");
    EXPECT_LT(faller->transform().position().y, -3);  // fell through: triggers do not block

    // Switching to dynamic lets it fall.
    held->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    RunFor(e, 0.5f);
    EXPECT_LT(held->transform().position().y, -0.5f);
}

TEST(Physics2DComponents, MovedTransformsMoveTheirBodiesAndDestroyedObjectsLeaveNoBodies) {
    Engine e;
    GameObject* ball = MakeBall(e, {0, 0});
    ball->GetComponent<Rigidbody2D>()->gravityScale = 0;
    ball->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    RunFor(e, 0.1f);
    ball->transform().SetPosition({5, 5, 0});
    RunFor(e, 0.1f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->position().x, 5, 1e-4);
    e.Destroy(ball);
    RunFor(e, 0.1f);
    EXPECT_EQ(e.Service<Physics2D>().world().GetStats().bodyCount, 0);
}

// Bodies are moved only when their object's pose stamp changed: every way of moving an object,
// its own or through an ancestor, must reach its body.
TEST(Physics2DComponents, EveryWayOfMovingAnObjectMovesItsBody) {
    struct Case {
        const char* name;
        std::function<void(GameObject& ball, GameObject& parent, GameObject& other)> move;
    };
    const std::vector<Case> cases = {
        {"own position",
         [](GameObject& b, GameObject&, GameObject&) {
             b.transform().SetPosition({2, 1, 0});
         }},
        {"own local position",
         [](GameObject& b, GameObject&, GameObject&) {
             b.transform().SetLocalPosition({-1, 3, 0});
         }},
        {"own translate",
         [](GameObject& b, GameObject&, GameObject&) {
             b.transform().Translate({0.5f, 0, 0});
         }},
        {"own turn",
         [](GameObject& b, GameObject&, GameObject&) {
             b.transform().Rotate({0, 0, 30});
         }},
        {"parent's position",
         [](GameObject&, GameObject& p, GameObject&) {
             p.transform().SetPosition({4, -2, 0});
         }},
        {"parent's turn",
         [](GameObject&, GameObject& p, GameObject&) {
             p.transform().SetLocalEulerAngles({0, 0, 90});
         }},
        {"parent's scale",
         [](GameObject&, GameObject& p, GameObject&) {
             p.transform().SetLocalScale({2, 2, 1});
         }},
        {"new parent, local pose kept",
         [](GameObject& b, GameObject&, GameObject& o) {
             b.transform().SetParent(&o.transform(), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject* parent = e.CreateObject("parent");
        parent->transform().SetPosition({1, 1, 0});
        GameObject* other = e.CreateObject("other");
        other->transform().SetPosition({-3, 2, 0});
        GameObject* ball = MakeBall(e, {0, 0});
        ball->transform().SetParent(&parent->transform());
        auto* rb = ball->GetComponent<Rigidbody2D>();
        rb->gravityScale = 0;
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        RunFor(e, 0.1f);
        c.move(*ball, *parent, *other);
        RunFor(e, 0.05f);
        const glm::vec3 want = ball->transform().position();
        EXPECT_NEAR(rb->position().x, want.x, 1e-4);
        EXPECT_NEAR(rb->position().y, want.y, 1e-4);
        const glm::vec3 right = ball->transform().right();
        EXPECT_NEAR(rb->rotation(), glm::degrees(std::atan2(right.y, right.x)), 1e-3);
    }
}

// The write-back skips bodies that did not move: the object must still stand exactly where its
// body is after every step, also after the step that puts the body to sleep (it moves in that
// one), and an object's tilt about x or y stays while its turn about z follows the body.
TEST(Physics2DComponents, ObjectsFollowTheirBodiesUntilTheySleepAndKeepTheirTilt) {
    Engine e;
    GameObject* ground = e.CreateObject("ground");
    auto* box = ground->AddComponent<BoxCollider2D>();
    box->size = {40, 1};
    box->Rebuild();
    GameObject* ball = MakeBall(e, {-3, 0.75f});
    ball->transform().SetRotation(Transform::EulerToQuat({30, 0, 0}));
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->angularDrag = 2;
    rb->linearDrag = 1;
    rb->SetEnabled(false);  // a new body with these settings
    rb->SetEnabled(true);
    rb->SetVelocity({4, 0});
    const glm::vec3 tiltAxis = ball->transform().rotation() * glm::vec3(0, 0, 1);
    bool rolled = false;
    int frame = 0;
    for (; frame < 60 * 20 && (frame < 10 || rb->IsAwake()); ++frame) {
        e.Tick(1.0f / 60);
        ASSERT_EQ(glm::vec2(ball->transform().position()), rb->position()) << "frame " << frame;
        const glm::vec3 right = ball->transform().rotation() * glm::vec3(1, 0, 0);
        const float turn = std::atan2(right.y, right.x) - glm::radians(rb->rotation());
        ASSERT_NEAR(std::remainder(turn, 2 * glm::pi<float>()), 0, 1e-3f) << "frame " << frame;
        rolled |= std::abs(rb->rotation()) > 10;
    }
    EXPECT_TRUE(rolled);
    EXPECT_FALSE(rb->IsAwake()) << "still awake after " << frame << " frames";
    // The turn about z moved the tilted axis round z only: its z component is unchanged.
    EXPECT_NEAR((ball->transform().rotation() * glm::vec3(0, 0, 1)).z, tiltAxis.z, 1e-4f);
}

// Scales within the file's bounds multiply through a hierarchy: far beyond any use, the collider
// is left out with a line naming the object, rather than handed to Box2D.
TEST(Physics2DComponents, ACollidersMultipliedScaleBeyondUseIsNotCreated) {
    std::vector<std::string> lines;
    log::SetSink([&](log::Level, std::string_view text) { lines.emplace_back(text); });
    Engine e;
    GameObject* outer = e.CreateObject("outer");
    outer->transform().SetLocalScale({1000, 1000, 1});
    GameObject* peg = e.CreateObject("peg");
    peg->transform().SetParent(&outer->transform());
    peg->transform().SetLocalScale({1000, 1000, 1});
    peg->AddComponent<CircleCollider2D>()->radius = 100;
    GameObject* fine = e.CreateObject("fine");
    fine->transform().SetLocalScale({1000, 1, 1});
    fine->AddComponent<CircleCollider2D>();
    RunFor(e, 0.1f);
    log::SetSink(nullptr);
    EXPECT_EQ(e.Service<Physics2D>().world().GetStats().fixtureCount, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "PHYSICS: object 'peg': collider scaled by 1e+06, more than 10000; not created");
}

TEST(Physics2DComponents, CollidersFollowTheirObjectsScaleAndStayTheSameColliderToContacts) {
    Engine e;
    GameObject* ground = e.CreateObject("ground");
    ground->transform().SetPosition({0, -1, 0});
    auto* floor = ground->AddComponent<BoxCollider2D>();
    floor->size = {6, 2};  // top at y = 0
    floor->Rebuild();
    GameObject* zone = e.CreateObject("zone");
    auto* area = zone->AddComponent<BoxCollider2D>();
    area->isTrigger = true;
    area->size = {4, 4};
    area->Rebuild();
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = MakeBall(e, {0, 1}, 0.5f);
    RunFor(e, 2);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    ASSERT_EQ(zoneLog->triggers, 1);

    // Shrinking a step at a time, as an absorbed ball does: it sinks to its new size and does
    // not enter the area it is in again.
    for (int i = 0; i < 30; ++i) {
        float s = ball->transform().localScale().x * 0.95f;
        ball->transform().SetLocalScale({s, s, s});
        e.Tick(1.0f / 60);
    }
    RunFor(e, 1);
    float r = 0.5f * ball->transform().localScale().x;
    EXPECT_NEAR(ball->transform().position().y, r, 0.05f);
    EXPECT_EQ(zoneLog->triggers, 1);

    // A static collider's shape grows with it and lifts what rests on it.
    ground->transform().SetLocalScale({1, 2, 1});  // top at y = 1
    RunFor(e, 1);
    EXPECT_NEAR(ball->transform().position().y, 1 + r, 0.05f);
}

TEST(Physics2DComponents, AColliderBuiltInStartIsThereBeforeTheFirstStepOfALongFirstFrame) {
    // As the terrain does: its outline becomes a collider when it starts.
    struct GroundBuiltInStart : Component {
        void Start() override {
            gameObject().AddComponent<PolygonCollider2D>()->SetPaths(
                {{{-3, -1}, {3, -1}, {3, 0}, {-3, 0}}});
        }
    };
    Engine e;
    e.CreateObject("ground")->AddComponent<GroundBuiltInStart>();
    GameObject* ball = MakeBall(e, {0, 0.06f}, 0.05f);  // just above the sand
    e.Tick(0.12f);  // six fixed steps: time enough to fall past the surface
    RunFor(e, 1);
    EXPECT_NEAR(ball->transform().position().y, 0.05f, 0.02f);
}
