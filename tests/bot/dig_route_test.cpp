// The bot's dig planner on small hand-made maps: the tunnels it plans must let balls roll down,
// keep sand between them and other caves, and cross region seams straight down.
#include "bot/dig_route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <glm/geometric.hpp>

#include "terrain/region_map.h"

namespace dd::bot {
namespace {

constexpr float kScale = 0.25f;

// A region of solid sand centred at `centre`, `w` x `h` grid points.
struct Region {
    DensityMap map;
    RegionView view;
    Region(int w, int h, glm::vec2 centre) : map(w, h) {
        FillMap(map);
        view = {centre, glm::vec2(w - 1, h - 1) * kScale / 2.0f, kScale, &map};
    }
    // Empties a disc of the map (world units).
    void Carve(glm::vec2 c, float r) {
        for (int x = 0; x < map.width; ++x)
            for (int y = 0; y < map.height; ++y) {
                glm::vec2 p = view.position - view.offset + kScale * glm::vec2(x, y);
                if (glm::distance(p, c) < r) map(x, y) = 0;
            }
    }
};

// Distance from `p` to the nearest empty point of `g` that is not inside one of `ours`.
float ClearanceToOtherCaves(const SandGrid& g, glm::vec2 p, const std::vector<Disc>& ours) {
    float best = 1e9f;
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.cols; ++i) {
            glm::vec2 c = g.Centre(i, j);
            if (g.solid[size_t(g.Index(i, j))] || !g.inside[size_t(g.Index(i, j))]) continue;
            bool own = false;
            for (const Disc& d : ours) own = own || glm::distance(c, d.centre) < d.radius + 0.01f;
            if (!own) best = std::min(best, glm::distance(c, p));
        }
    return best;
}

// Points every `step` along the path.
std::vector<glm::vec2> Sample(const std::vector<glm::vec2>& path, float step = 0.05f) {
    std::vector<glm::vec2> out;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        int n = std::max(1, int(std::ceil(glm::distance(path[k], path[k + 1]) / step)));
        for (int s = 0; s < n; ++s)
            out.push_back(path[k] + (path[k + 1] - path[k]) * (float(s) / n));
    }
    out.push_back(path.back());
    return out;
}

void ExpectRollsDown(const std::vector<glm::vec2>& path) {
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        glm::vec2 d = path[k + 1] - path[k];
        EXPECT_LE(d.y, 0) << "segment " << k << " climbs";
        EXPECT_LE(std::abs(d.x), 2 * -d.y + 1e-4f) << "segment " << k << " is flatter than 1:2";
    }
}

TEST(DigRoute, GoesRoundACaveInTheWayAndKeepsAWallOfSand) {
    Region r(42, 60, {0, 0});
    r.Carve({0, 5}, 0.9f);      // the balls' pocket
    r.Carve({0, 0}, 1.6f);      // a cave right below it
    r.Carve({0.5f, -5}, 0.8f);  // the next pocket
    SandGrid g = SampleSand({r.view});
    RouteRequest q;
    q.from = {0, 4.3f};
    q.to = {0.5f, -5.3f};
    std::vector<glm::vec2> path = PlanRoute(g, q);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), q.from);
    EXPECT_EQ(path.back(), q.to);
    ExpectRollsDown(path);
    std::vector<Disc> ours{{{0, 5}, 0.9f}, {{0.5f, -5}, 0.8f}};
    for (glm::vec2 p : Sample(path))
        EXPECT_GE(ClearanceToOtherCaves(g, p, ours), q.toolHole + q.wall - 0.01f)
            << "at (" << p.x << ", " << p.y << ")";
}

TEST(DigRoute, KeepsClearOfObstaclesAndTheRegionsEdge) {
    Region r(42, 60, {0, 0});
    SandGrid g = SampleSand({r.view});
    RouteRequest q;
    q.from = {0, 5};
    q.to = {0, -5};
    q.obstacles = {{{0, 0}, 1.0f}};  // a spinner's circle straight on the way
    std::vector<glm::vec2> path = PlanRoute(g, q);
    ASSERT_FALSE(path.empty());
    ExpectRollsDown(path);
    for (glm::vec2 p : Sample(path)) {
        EXPECT_GE(glm::distance(p, glm::vec2(0, 0)), 1.0f + q.toolHole) << p.x << ", " << p.y;
        EXPECT_LE(std::abs(p.x), 5.125f - q.toolHole - q.wall + 0.01f) << "breaks out at the side";
    }
}

TEST(DigRoute, FindsNoWayUpNorThroughAWallOfCaves) {
    Region r(42, 60, {0, 0});
    SandGrid open = SampleSand({r.view});
    RouteRequest up;
    up.from = {0, -3};
    up.to = {1, 3};
    EXPECT_TRUE(PlanRoute(open, up).empty());

    for (float x = -5; x <= 5; x += 0.5f) r.Carve({x, 0}, 0.6f);  // a cave across the region
    SandGrid walled = SampleSand({r.view});
    RouteRequest down;
    down.from = {0, 5};
    down.to = {0, -5};
    EXPECT_TRUE(PlanRoute(walled, down).empty());
}

TEST(DigRoute, SeamBandsLieWhereTheLowerRegionIsNotDugYet) {
    // Regions 6 apart, 27 points tall: the lower one's top row of sand is at its centre + 3, the
    // tool digs it from 3 above its centre down, and the hole reaches 0.7 below the tool.
    Region upper(42, 27, {0, 0}), lower(42, 27, {0, -6});
    std::vector<Band> bands = SeamBands({upper.view, lower.view}, 3.0f, 0.7f);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_FLOAT_EQ(bands[1].lo, -3.25f);
    EXPECT_FLOAT_EQ(bands[1].hi, -2.3f);
    // A band that reaches every row of sand needs no band.
    EXPECT_TRUE(SeamBands({upper.view, lower.view}, 3.8f, 0.7f).empty());
}

TEST(DigRoute, CrossesBandsStraightDown) {
    Band band{-3.25f, -2.3f};
    struct Case {
        std::vector<glm::vec2> path, expected;
    };
    const Case cases[] = {
        // A diagonal through the band: vertical from where it enters, then on to the next point.
        {{{0, 0}, {4, -4}, {4, -6}}, {{0, 0}, {2.3f, -2.3f}, {2.3f, -3.25f}, {4, -4}, {4, -6}}},
        // Starting inside the band: straight down from the start.
        {{{0, -2.5f}, {2, -4}}, {{0, -2.5f}, {0, -3.25f}, {2, -4}}},
        // Already vertical: stays so; not reaching the band: unchanged.
        {{{1, 0}, {1, -6}}, {{1, 0}, {1, -2.3f}, {1, -3.25f}, {1, -6}}},
        {{{0, 0}, {1, -1}}, {{0, 0}, {1, -1}}},
    };
    for (const Case& c : cases) {
        std::vector<glm::vec2> got = StraightAtBands(c.path, {band});
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].x, c.expected[k].x, 1e-4f) << k;
            EXPECT_NEAR(got[k].y, c.expected[k].y, 1e-4f) << k;
        }
    }
}

TEST(DigRoute, PlannedRoutesCrossSeamsStraightDown) {
    Region upper(42, 27, {0, 0}), lower(42, 27, {0, -6});
    std::vector<RegionView> views{upper.view, lower.view};
    SandGrid g = SampleSand(views);
    RouteRequest q;
    q.from = {-3, 1};
    q.to = {3, -7};
    q.vertical = SeamBands(views, 3.0f, q.toolHole);
    std::vector<glm::vec2> path = PlanRoute(g, q);
    ASSERT_FALSE(path.empty());
    ExpectRollsDown(path);
    std::vector<glm::vec2> pts = Sample(path, 0.01f);
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        bool inBand = pts[k].y < -2.3f && pts[k + 1].y > -3.25f;
        if (inBand) {
            EXPECT_NEAR(pts[k].x, pts[k + 1].x, 1e-3f) << "sideways at y " << pts[k].y;
        }
    }
}

}  // namespace
}  // namespace dd::bot

namespace dd::bot {
namespace {

// Absurd content makes no plan, but the planner returns at once and converts no huge float.
// The distance field spreads from the border cells of foreign space only: on random blobs and
// specks (at the grid's edges too) it must equal the plain search over every foreign cell.
TEST(DigRoute, DistanceToForeignEqualsTheSearchOverEveryForeignCell) {
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        SandGrid g;
        g.cell = kScale;
        g.cols = 9 + round % 7;
        g.rows = 12 + round % 5;
        std::vector<uint8_t> foreign(size_t(g.cols * g.rows), 0);
        std::bernoulli_distribution speck(0.04 + 0.02 * (round % 4));
        for (auto& f : foreign) f = speck(rng);
        for (int blob = 0; blob < round % 3; ++blob) {
            const int ci = int(rng() % unsigned(g.cols)), cj = int(rng() % unsigned(g.rows));
            for (int j = 0; j < g.rows; ++j)
                for (int i = 0; i < g.cols; ++i)
                    if ((i - ci) * (i - ci) + (j - cj) * (j - cj) <= 6)
                        foreign[size_t(g.Index(i, j))] = 1;
        }
        const float cap = 0.3f + 0.25f * float(round % 6);
        const std::vector<float> got = DistanceToForeign(g, foreign, cap);
        for (int j = 0; j < g.rows; ++j)
            for (int i = 0; i < g.cols; ++i) {
                float want = cap;
                for (int fj = 0; fj < g.rows; ++fj)
                    for (int fi = 0; fi < g.cols; ++fi)
                        if (foreign[size_t(g.Index(fi, fj))]) {
                            const int di = fi - i, dj = fj - j;
                            want = std::min(want, g.cell * std::sqrt(float(di * di + dj * dj)));
                        }
                ASSERT_EQ(got[size_t(g.Index(i, j))], want)
                    << "round " << round << " cell " << i << ", " << j;
            }
    }
}

TEST(DigRouteAbsurd, FarRegionsAndHugeToolsGiveNoRouteQuickly) {
    Region near(42, 20, {0, 0}), far(42, 20, {0, -1e6f});
    SandGrid scattered = SampleSand({near.view, far.view});
    EXPECT_EQ(scattered.cols * scattered.rows, 0);
    auto request = [](glm::vec2 from, glm::vec2 to, float toolHole = 0.7f) {
        RouteRequest q;
        q.from = from;
        q.to = to;
        q.toolHole = toolHole;
        return q;
    };
    EXPECT_TRUE(PlanRoute(scattered, request({0, 1}, {0, -1})).empty());

    SandGrid one = SampleSand({near.view});
    ASSERT_GT(one.cols * one.rows, 0);
    struct Case {
        RouteRequest q;
    } cases[] = {
        {request({0, 1}, {0, -1}, 3.4e38f)},
        {request({0, 1}, {0, -1}, std::numeric_limits<float>::infinity())},
        {request({0, 1e30f}, {0, -1e30f})},
        {request({std::nanf(""), 1}, {0, -1})},
    };
    for (const Case& c : cases) EXPECT_TRUE(PlanRoute(one, c.q).empty());
}

}  // namespace
}  // namespace dd::bot
