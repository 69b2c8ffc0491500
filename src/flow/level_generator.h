#pragma once
// Levels past the last shipped one, made from the level number alone.
//
// A layout is drawn from the parts every level is made of (sand regions stacked from the top, the
// top pocket and the side pockets of balls, obstacle sets, spinner and peg traps, the goal
// container) along a difficulty curve over the number: more regions, pockets, obstacles and
// spinners, and a narrower goal, never past what the shipped levels ask. Each level number has a
// row of candidates (0, 1, 2, ...); each draws from its own random stream seeded by the number
// and the candidate index, so every machine and every build makes the same layout. Which
// candidate becomes the level is decided by proving them with the bot (cli/generated_levels.h).
//
// The scene is the layout dressed with the parts read from the content: the frame every level
// shares (camera, panels, managers, theme) and the sand region, goal container, backdrop and
// fail zone, taken from the last shipped level's scene; obstacle sets, spinners, pegs and caves
// from the obstacle-set prefabs (Prebuilds).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

// The random stream of one candidate: splitmix64, integers only, the same everywhere.
class Stream {
public:
    Stream(int level, int candidate);
    uint64_t Next();
    int Range(int minInclusive, int maxInclusive);  // both ends included
    // A multiple of `step` from `lo` to `hi` (steps counted in integers, so no rounding drift).
    double Steps(double lo, double hi, double step);

private:
    uint64_t state_;
};

struct Pocket {
    int region = 0;
    double x = 0, y = 0;
    int balls = 6, active = 0;
};

struct Trap {
    int region = 0;
    double x = 0, y = 0;
    double r = 0;  // a round cave with a spinner when > 0, else a w x h cave with two pegs
    double w = 0, h = 0;
    double length = 0, speed = 0;  // the spinner's; speed in degrees per second, + anticlockwise
    bool physics = true;           // pushes balls through the physics engine
    // A bar sliding to and fro in the w x h cave instead of the pegs: `range` either side of the
    // centre, `period` seconds there and back, `length` long.
    bool slider = false;
    double range = 0, period = 0;
};

struct ObstacleSet {
    int region = 0;
    int set = 0;  // index into the obstacle-set prefabs, in name order
};

struct Layout {
    int level = 0, candidate = 0;
    int regions = 0;
    std::vector<Pocket> pockets;
    std::vector<ObstacleSet> obstacles;
    std::vector<Trap> traps;
    double goalX = 0, goalW = 3.6;
    int theme = 0;
    int Balls() const;
};

// What the curve asks of level `level` before the candidate's own draws.
struct Targets {
    int regions, pockets, obstacles, spinners;
    int ballsPerPocket;
    double goalW;
};
Targets CurveFor(int level);

// `setCount` obstacle-set prefabs and `themeCount` colour themes to choose from; sliding bars
// only when the parts hold one. Sliders draw from a stream of their own and take regions the
// other parts left free, so a layout without them is the same with or without the part.
Layout MakeLayout(int level, int candidate, int setCount, int themeCount, bool sliders = false);

// The parts read from the content, once.
struct Parts {
    nlohmann::json frame = nlohmann::json::array();  // objects every level shares, in file order
    nlohmann::json region, goal, environment, failZone;
    nlohmann::json physicsSpinner, transformSpinner, peg, cavity, roundCavity;
    nlohmann::json slider;  // a bar with a Shuttle, when the frame scene or a set holds one
    nlohmann::json hub;     // the pin a spinner turns on, when a set holds one
    std::vector<nlohmann::json> sets;  // the obstacle sets' root objects
    int themeCount = 1;
};

// From `frameScene` (a level scene's objects) and the obstacle-set prefabs' root objects. False
// with `error` naming the part that is missing.
bool ReadParts(const nlohmann::json& frameScene, const std::vector<nlohmann::json>& sets,
               Parts& out, std::string& error);
// The same from the content root: the scene `frameSceneName` and every prefab of Prebuilds.
bool LoadParts(const std::string& frameSceneName, Parts& out, std::string& error);

// The scene of `layout`: {"objects": [...]}.
nlohmann::json BuildScene(const Layout& layout, const Parts& parts);

// The scene's file text: the same bytes for the same layout and parts.
std::string SceneText(const nlohmann::json& scene);

}  // namespace levelgen
