// PhysicsWorld: bodies, moves and contact events.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dd {
namespace {

constexpr float kDt = 0.02f;

// A world with a few helpers; gravity off unless a test wants it.
struct World {
    PhysicsWorld world;
    std::vector<ContactEvent> events;

    explicit World(glm::vec2 gravity = {0, 0}) : world(Settings(gravity)) {}
    static PhysicsSettings Settings(glm::vec2 g) {
        PhysicsSettings s;
        s.gravity = g;
        return s;
    }

    BodyId Ball(glm::vec2 at, glm::vec2 velocity, uint64_t user, float radius = 0.25f,
                BodyType type = BodyType::Dynamic) {
        BodyDef def;
        def.type = type;
        def.position = at;
        def.linearVelocity = velocity;
        def.user = user;
        const BodyId body = world.CreateBody(def);
        ShapeDef shape;
        shape.user = user * 10;
        world.CreateCircle(body, shape, Circle{radius});
        return body;
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.Step(kDt);
            for (const ContactEvent& e : world.TakeEvents()) events.push_back(e);
        }
    }

    int Count(ContactEventType type) const {
        return int(std::count_if(events.begin(), events.end(),
                                 [&](const ContactEvent& e) { return e.type == type; }));
    }
};

TEST(PhysicsWorld, StaleHandlesAreHarmless) {
    World w;
    const BodyId body = w.Ball({0, 0}, {0, 0}, 1);
    const ShapeId shape = w.world.CreateBox(body, {}, Box{});
    const ChainSetId chain = w.world.SetChainPaths(body, {}, {{{0, 0}, {1, 0}, {1, 1}}});
    ASSERT_TRUE(w.world.IsValid(shape) && w.world.IsValid(chain));
    EXPECT_TRUE(w.world.DestroyBody(body));

    EXPECT_FALSE(w.world.IsValid(body));
    EXPECT_FALSE(w.world.IsValid(shape));  // went with their body
    EXPECT_FALSE(w.world.IsValid(chain));
    EXPECT_FALSE(w.world.DestroyBody(body));
    EXPECT_FALSE(w.world.DestroyShape(shape));
    EXPECT_FALSE(w.world.SetLinearVelocity(body, {1, 1}));
    EXPECT_FALSE(w.world.MoveRotation(body, 1.0f));
    EXPECT_EQ(w.world.GetUserValue(body), 0u);
    EXPECT_TRUE(w.world.SetChainPaths(body, chain, {}).IsNull());
    EXPECT_TRUE(w.world.CreateCircle(body, {}, Circle{}).IsNull());

    // A new body may reuse the slot; the old handle still must not reach it.
    const BodyId again = w.Ball({0, 0}, {0, 0}, 2);
    EXPECT_EQ(again.index, body.index);
    EXPECT_FALSE(w.world.IsValid(body));
    EXPECT_FALSE(w.world.SetTransform(body, {5, 5}, 0));
    EXPECT_EQ(w.world.GetPosition(again), glm::vec2(0, 0));
    w.Run(1);
}

TEST(PhysicsWorld, BadGeometryIsRefused) {
    World w;
    const BodyId body = w.world.CreateBody({});
    const float nan = std::nanf("");
    EXPECT_TRUE(w.world.CreateCircle(body, {}, Circle{0.0f}).IsNull());
    EXPECT_TRUE(w.world.CreateCircle(body, {}, Circle{nan}).IsNull());
    EXPECT_TRUE(w.world.CreateBox(body, {}, Box{{0.001f, 1}}).IsNull());
    EXPECT_TRUE(w.world.CreatePolygon(body, {}, Polygon{{{0, 0}, {1, 0}}}).IsNull());
    EXPECT_TRUE(w.world.CreatePolygon(body, {}, Polygon{{{0, 0}, {1, 0}, {2, 0}}}).IsNull());
    EXPECT_TRUE(w.world.CreatePolygon(body, {}, Polygon{{{0, 0}, {1, 0}, {0, 0.001f}}}).IsNull());
    EXPECT_TRUE(
        w.world.CreatePolygon(body, {}, Polygon{std::vector<glm::vec2>(9, {0, 0})}).IsNull());
    // Welded duplicates and an interior point still leave a good triangle.
    EXPECT_FALSE(
        w.world.CreatePolygon(body, {}, Polygon{{{0, 0}, {1, 0}, {1, 0}, {0, 1}, {0.2f, 0.2f}}})
            .IsNull());
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.position = {nan, 1};
    const BodyId fixed = w.world.CreateBody(def);  // NaN replaced by the default
    EXPECT_EQ(w.world.GetPosition(fixed), glm::vec2(0, 0));
    w.Run(1);
}

TEST(PhysicsWorld, KinematicBodyIsNotPushed) {
    World w;
    BodyDef def;
    def.type = BodyType::Kinematic;
    def.user = 7;
    const BodyId wall = w.world.CreateBody(def);
    w.world.CreateBox(wall, {}, Box{{0.5f, 0.5f}});
    const BodyId ball = w.Ball({-2, 0}, {6, 0}, 1);
    w.Run(60);
    EXPECT_EQ(w.world.GetPosition(wall), glm::vec2(0, 0));
    EXPECT_EQ(w.world.GetLinearVelocity(wall), glm::vec2(0, 0));
    EXPECT_LT(w.world.GetPosition(ball).x, -0.7f);  // it blocked the ball and sent it back
    EXPECT_LT(w.world.GetLinearVelocity(ball).x, 0.0f);
    EXPECT_EQ(w.Count(ContactEventType::CollisionBegin), 1);
}

TEST(PhysicsWorld, HeadOnHitReportsTheRelativeVelocityBeforeTheSolver) {
    World w;
    const BodyId left = w.Ball({-1, 0}, {3, 0}, 1);
    w.Ball({1, 0}, {-3, 0}, 2);
    w.Run(40);
    ASSERT_EQ(w.Count(ContactEventType::CollisionBegin), 1);
    const ContactEvent& e = w.events[0];
    ASSERT_EQ(e.type, ContactEventType::CollisionBegin);
    // b's velocity relative to a: (-3) - 3 when a is the left ball.
    const float expected = e.a.body == left ? -6.0f : 6.0f;
    EXPECT_NEAR(e.relativeVelocity.x, expected, 1e-3f);
    EXPECT_NEAR(e.relativeVelocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e.point.x, 0.0f, 0.1f);
    EXPECT_NEAR(e.point.y, 0.0f, 1e-3f);
    EXPECT_EQ(e.a.bodyUser * 10, e.a.shapeUser);
    EXPECT_EQ(e.b.bodyUser * 10, e.b.shapeUser);
    EXPECT_NE(e.a.bodyUser, e.b.bodyUser);
    // And it really was a hit: the solver has since pushed them apart.
    EXPECT_LT(w.world.GetLinearVelocity(left).x, 0.0f);
}

TEST(PhysicsWorld, TriggerIsEnteredOncePerStay) {
    World w({0, -14.7f});
    const BodyId zone = w.world.CreateBody({});
    ShapeDef sensor;
    sensor.sensor = true;
    sensor.user = 99;
    w.world.CreateBox(zone, sensor, Box{{2, 1}, {0, 1}});
    w.world.CreateBox(zone, {}, Box{{3, 0.1f}, {0, -0.1f}});  // a floor inside the zone
    const BodyId ball = w.Ball({0, 5}, {0, 0}, 3);
    w.Run(200);  // falls in, bounces, comes to rest inside

    ASSERT_EQ(w.Count(ContactEventType::TriggerEnter), 1);
    EXPECT_EQ(w.Count(ContactEventType::TriggerExit), 0);
    EXPECT_GE(w.Count(ContactEventType::CollisionBegin), 1);  // the floor, once per bounce
    for (const ContactEvent& e : w.events) {
        if (e.type != ContactEventType::TriggerEnter) continue;
        EXPECT_EQ(e.a.shapeUser, 99u);  // the sensor
        EXPECT_EQ(e.b.shapeUser, 30u);  // what entered it
        EXPECT_EQ(e.b.body, ball);
    }

    // Destroying the ball ends its stay; the exit comes with the steps after.
    w.events.clear();
    w.world.DestroyBody(ball);
    EXPECT_TRUE(w.world.TakeEvents().empty());
    w.Run(2);
    EXPECT_EQ(w.Count(ContactEventType::TriggerExit), 1);
    EXPECT_EQ(w.Count(ContactEventType::CollisionEnd), 1);
}

TEST(PhysicsWorld, PassingThroughATriggerEntersAndExitsOnce) {
    World w;
    const BodyId zone = w.world.CreateBody({});
    ShapeDef sensor;
    sensor.sensor = true;
    w.world.CreateBox(zone, sensor, Box{{0.5f, 0.5f}});
    w.Ball({-3, 0}, {8, 0}, 1);
    w.Run(60);
    EXPECT_EQ(w.Count(ContactEventType::TriggerEnter), 1);
    EXPECT_EQ(w.Count(ContactEventType::TriggerExit), 1);
    EXPECT_EQ(w.Count(ContactEventType::CollisionBegin), 0);
}

TEST(PhysicsWorld, MoveRotationReachesTheAngleAndPushes) {
    World w;
    BodyDef def;
    def.type = BodyType::Kinematic;
    const BodyId paddle = w.world.CreateBody(def);
    w.world.CreateBox(paddle, {}, Box{{2, 0.1f}});
    const BodyId ball = w.Ball({1.5f, 0.5f}, {0, 0}, 1, 0.2f);

    float angle = 0;
    for (int i = 0; i < 10; ++i) {
        angle += 0.05f;
        ASSERT_TRUE(w.world.MoveRotation(paddle, angle));
        w.Run(1);
        EXPECT_NEAR(w.world.GetAngle(paddle), angle, 1e-5f);
        EXPECT_EQ(w.world.GetAngularVelocity(paddle), 0.0f);  // a move, not a spin
    }
    EXPECT_GT(w.world.GetPosition(ball).y, 0.6f);  // the turning paddle lifted the ball
    EXPECT_EQ(w.world.GetPosition(paddle), glm::vec2(0, 0));
}

TEST(PhysicsWorld, MovePositionReachesTheTargetUnderGravityAndDamping) {
    World w({0, -14.7f});
    struct Case {
        BodyType type;
        float damping;
    };
    for (Case c : {Case{BodyType::Kinematic, 0}, Case{BodyType::Dynamic, 0},
                   Case{BodyType::Dynamic, 2.0f}}) {
        BodyDef def;
        def.type = c.type;
        def.linearDamping = c.damping;
        def.angularDamping = c.damping;
        def.position = {10, 10};
        const BodyId body = w.world.CreateBody(def);
        w.world.CreateBox(body, {}, Box{{0.3f, 0.2f}, {0.2f, 0.1f}});  // off-centre mass
        ASSERT_TRUE(w.world.MovePosition(body, {10.5f, 9.8f}));
        ASSERT_TRUE(w.world.MoveRotation(body, 0.3f));
        w.Run(1);
        EXPECT_NEAR(w.world.GetPosition(body).x, 10.5f, 1e-4f);
        EXPECT_NEAR(w.world.GetPosition(body).y, 9.8f, 1e-4f);
        EXPECT_NEAR(w.world.GetAngle(body), 0.3f, 1e-4f);
        w.world.DestroyBody(body);
    }
    const BodyId ground = w.world.CreateBody({});
    EXPECT_FALSE(w.world.MovePosition(ground, {1, 1}));  // static bodies do not move
}

TEST(PhysicsWorld, RetypedBodyKeepsItsTouchWithoutNewEvents) {
    World w({-3.0f, -14.7f});  // tilted gravity keeps b pressed on a and a on the wall
    const BodyId ground = w.world.CreateBody({});
    w.world.CreateBox(ground, {}, Box{{3, 0.1f}, {0, -0.1f}});
    w.world.CreateBox(ground, {}, Box{{0.1f, 1}, {-0.35f, 1}});
    w.Ball({0, 0.25f}, {0, 0}, 1);
    const BodyId b = w.Ball({0.5f, 0.25f}, {0, 0}, 2);
    w.Run(30);
    w.events.clear();
    // A ball turned kinematic (held in place): Box2D drops and rebuilds its contacts.
    ASSERT_TRUE(w.world.SetType(b, BodyType::Kinematic));
    w.world.SetLinearVelocity(b, {0, 0});
    w.Run(5);
    EXPECT_EQ(w.Count(ContactEventType::CollisionBegin), 0);  // still touching a: no news
    ASSERT_EQ(w.Count(ContactEventType::CollisionEnd), 1);    // kinematic vs static: no contact
    EXPECT_EQ(w.events[0].a.body == b ? w.events[0].b.body : w.events[0].a.body, ground);
    EXPECT_EQ(w.world.GetType(b), BodyType::Kinematic);
}

}  // namespace
}  // namespace dd
