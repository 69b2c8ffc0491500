/*
 * Turns a level number and a candidate number into the JSON text of a playable scene. MakeLayout
 * draws the plan from a seeded stream within the limits of CurveFor; LoadParts gathers template
 * objects from a frame scene and the obstacle prefabs; BuildScene fills copies of those templates
 * with the plan's numbers, and SceneText prints the result. A layout is repeatable because its
 * choices come from the stream, so adding, removing or reordering a draw changes what later draws
 * give. Regions count downward from 0 at the top, and a part's x and y are relative to its
 * region's centre.
 */
#include "flow/level_generator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/core/json_text.h"
#include "platform/scene_io/assets.h"

namespace levelgen {
namespace {
using nlohmann::json;

// The geometry of a level (tools/content/make_content.py draws the shipped ones the same way):
// regions 4.25 apart from y = 0 down, their sand 2.375 each way from the centre.
constexpr double kRegionStep = 4.25, kHalfH = 2.375, kGridScale = 0.25;
// Distance between the centres of neighbouring balls in a row; the pocket's hole is sized from it
// too.
constexpr double kBallSpacing = 0.3;

double Clean(double v) {
    return std::round(v * 10000.0) / 10000.0;  // short, exact file text
}
json Vec3(double x, double y, double z) {
    return json::array({Clean(x), Clean(y), Clean(z)});
}

// Makes the block of balls a little wider than tall: 8 balls give ceil(sqrt(10.4)) = 4 per row, 6
// give 3. PocketStampRadius and PocketBalls both use it, so hole and balls stay matched.
int PerRow(int count) {
    return std::max(2, int(std::ceil(std::sqrt(count * 1.3))));
}
// The stamp's radius of a pocket for `count` balls (it cuts a hole 0.7 of it).
double PocketStampRadius(int count) {
    // Half the row width plus a 0.35 margin, scaled up for the part of the stamp that cuts: 8
    // balls need a hole of 0.6 + 0.35 = 0.95, so a stamp of about 1.36.
    return (PerRow(count) * kBallSpacing / 2 + 0.35) / 0.7;
}

// Returns the first match as a pointer into `object`, or null. The pointer goes stale when the
// components array grows or the object is replaced.
json* FindComponent(json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}
bool HasComponent(const json& object, const std::string& type) {
    // The cast only reuses the lookup above; nothing is written through the pointer.
    return FindComponent(const_cast<json&>(object), type) != nullptr;
}
json* FindChild(json& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (json& c : object["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}
bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backward from position 0 can match only at the start, so the rest of the string is
    // not scanned.
    return s.rfind(prefix, 0) == 0;
}

// Objects a level's own layout makes; everything else of a level scene is the shared frame.
bool IsLayoutObject(const json& o) {
    // ReadParts keeps these objects out of the frame, since BuildScene makes its own. A new kind
    // of layout object must be added here, or the frame's copy would appear beside the generated
    // one.
    const std::string name = o.value("name", "");
    return o.value("prefab", "") == "Ball" || StartsWith(name, "Region ") ||
           StartsWith(name, "Trap ") || name == "Environment" || name == "Goal" ||
           name == "Fail Zone" || name == "Dig Hint";
}

// Walks the tree parent first and keeps the first match of each piece, copied with its children.
// The two kinds of spinner share a name, so the component tells them apart.
void CollectPieces(const json& object, Parts& p) {
    const std::string name = object.value("name", "");
    if (name == "Spinner" && HasComponent(object, "Rotating") && p.physicsSpinner.is_null())
        p.physicsSpinner = object;
    if (name == "Spinner" && HasComponent(object, "Rotateobject") && p.transformSpinner.is_null())
        p.transformSpinner = object;
    if (StartsWith(name, "Peg") && p.peg.is_null()) p.peg = object;
    if (name == "Cavity" && p.cavity.is_null()) p.cavity = object;
    if (name == "Round Cavity" && p.roundCavity.is_null()) p.roundCavity = object;
    if (HasComponent(object, "Shuttle") && p.slider.is_null()) p.slider = object;
    if (name == "Hub" && p.hub.is_null()) p.hub = object;
    for (const json& c : object.value("children", json::array())) CollectPieces(c, p);
}

// Regions 1.. with no pocket, set or trap yet, in the stream's order.
std::vector<int> FreeRegions(const Layout& l, Stream& s) {
    std::vector<bool> used(size_t(l.regions), false);
    for (const Pocket& p : l.pockets) used[size_t(p.region)] = true;
    for (const ObstacleSet& o : l.obstacles) used[size_t(o.region)] = true;
    for (const Trap& t : l.traps) used[size_t(t.region)] = true;
    std::vector<int> free;
    // Starts at 1 because region 0 belongs to the top pocket.
    for (int r = 1; r < l.regions; ++r)
        if (!used[size_t(r)]) free.push_back(r);
    // Shuffling n regions uses n - 1 draws, so the number of free regions also affects what the
    // stream gives afterwards.
    for (size_t i = free.size(); i > 1; --i)  // Fisher-Yates on the stream
        std::swap(free[i - 1], free[size_t(s.Range(0, int(i) - 1))]);
    return free;
}
}  // namespace

// ---------------------------------------------------------------- the stream

Stream::Stream(int level, int candidate)
    : state_(uint64_t(uint32_t(level)) * 0x9E3779B97F4A7C15ull ^
             (uint64_t(uint32_t(candidate)) + 1) * 0xD1B54A32D192ED03ull) {}

// One SplitMix64 step: the state advances by a fixed odd constant and the shifts and
// multiplications mix a copy of it. Unsigned arithmetic wraps by definition, and the result
// depends on that.
uint64_t Stream::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends are included. An empty or single-value range returns `lo` without drawing, so it
// leaves the stream where it was.
int Stream::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The width is computed in 64 bits, so `hi - lo` cannot overflow an int.
    return lo + int(Next() % uint64_t(int64_t(hi) - lo + 1));
}

// Picks one of the values lo, lo + step, up to hi. Rounding the step count absorbs floating-point
// error: 1.5 to 2.7 by 0.1 is 12 steps even if the division gives 11.999. The interval should be a
// whole number of steps, or the last value misses `hi`.
double Stream::Steps(double lo, double hi, double step) {
    const int n = int(std::llround((hi - lo) / step));
    return lo + Range(0, n) * step;
}

int Layout::Balls() const {
    int n = 0;
    for (const Pocket& p : pockets) n += p.balls;
    return n;
}

// ---------------------------------------------------------------- the curve

Targets CurveFor(int level) {
    // d counts the levels past the first generated one; the curve reaches the hardest shipped
    // level's demands (12 regions, 5 pockets, 3 sets, 2 spinners, a 2.8 goal of 6-ball pockets)
    // about fifty levels on, and stays there.
    const int d = std::max(0, level - 12);
    // The integer divisions make each demand rise in stairs. Level 40 has d = 28: 10 regions, 4
    // pockets, 2 sets, 2 spinners, 7 balls a pocket and a goal 3.6 - 0.4 = 3.2 wide. Levels up to
    // 12 share the easiest values.
    Targets t;
    t.regions = std::min(12, 8 + d / 12);
    t.pockets = std::min(5, 3 + d / 20);
    t.obstacles = std::min(3, 1 + d / 20);
    t.spinners = std::min(2, 1 + d / 25);
    t.ballsPerPocket = std::max(6, 8 - d / 20);
    t.goalW = std::max(2.8, 3.6 - 0.1 * (d / 6));
    return t;
}

// ---------------------------------------------------------------- a layout

Layout MakeLayout(int level, int candidate, int setCount, int themeCount, bool sliders) {
    Stream s(level, candidate);
    const Targets t = CurveFor(level);
    Layout l;
    l.level = level;
    l.candidate = candidate;
    const int pockets = t.pockets;
    // Each count is its target or one less: a target of 1 gives 0 or 1 sets, but spinners are held
    // at 1 or more. Without sets the draw is skipped as well.
    const int sets = setCount > 0 ? std::max(0, t.obstacles - 1 + s.Range(0, 1)) : 0;
    const int spinners = std::max(1, t.spinners - 1 + s.Range(0, 1));
    const int pegTraps = s.Range(0, 1);
    // Every part takes a region of its own, and the lowest region stays clear above the goal.
    l.regions = std::max(t.regions, pockets + sets + spinners + pegTraps + 1);

    // The top pocket, then side pockets spread down the level, alternating sides.
    const int side0 = s.Range(0, 1) ? 1 : -1;
    // The values are region, x, y, balls and active balls. Only this pocket gets an active ball;
    // the side pockets below pass 0.
    l.pockets.push_back({0, s.Steps(-3.0, 3.0, 0.25), 0.8, t.ballsPerPocket + 2, 1});
    for (int k = 1; k < pockets; ++k) {
        // Evenly down regions 1 .. regions-2, with a step of jitter either way.
        const int span = l.regions - 2;
        // The draw keeps the region or moves it one up. With 8 regions and 3 pockets the span is
        // 6, so k = 1 gives region 3 or 2 and k = 2 gives 5 or 4.
        int region = 1 + (k * span) / pockets + s.Range(-1, 0);
        region = std::clamp(region, 1, l.regions - 2);
        // Two pockets must not share a region, so a taken one passes the pocket on to the next
        // region down.
        while (std::any_of(l.pockets.begin(), l.pockets.end(),
                           [&](const Pocket& p) { return p.region == region; }))
            ++region;
        const double side = (k % 2 ? -side0 : side0);
        // Inside braces the draws run left to right, so x, y and ball count take their numbers in
        // a fixed order; plain function arguments would not promise that.
        l.pockets.push_back({region, side * s.Steps(1.0, 3.2, 0.1), s.Steps(-1.0, 1.0, 0.25),
                             t.ballsPerPocket - s.Range(0, 1) * 2, 0});
    }
    // Pocket numbers follow this order, so they run from top to bottom; the top pocket stays
    // first.
    std::sort(l.pockets.begin() + 1, l.pockets.end(),
              [](const Pocket& a, const Pocket& b) { return a.region < b.region; });

    std::vector<int> free = FreeRegions(l, s);
    size_t next = 0;
    // Hands out each free region once, which keeps sets, spinners and pegs apart. The region count
    // above allows one more region than these parts and the pockets need, so -1 is only a guard.
    auto take = [&] { return next < free.size() ? free[next++] : -1; };
    for (int k = 0; k < sets; ++k)
        if (int r = take(); r >= 0) l.obstacles.push_back({r, s.Range(0, setCount - 1)});
    for (int k = 0; k < spinners; ++k) {
        int r = take();
        if (r < 0) break;
        Trap trap;
        trap.region = r;
        // The radius comes first because the limits below depend on it. At 1.2 the centre lies at
        // most 2.8 from the middle, keeping the cave within 4.0, and the bar is 2.0 long, 0.2
        // short of the wall at each end.
        trap.r = s.Steps(1.2, 1.4, 0.1);
        trap.x = (s.Range(0, 1) ? 1 : -1) * s.Steps(1.5, 4.0 - trap.r, 0.1);
        trap.y = s.Steps(-0.75, 0.75, 0.25);
        trap.length = trap.r * 2 - 0.4;
        trap.speed = (s.Range(0, 1) ? 1 : -1) * s.Steps(80, 120, 10);
        trap.physics = s.Range(0, 1) == 1;
        l.traps.push_back(trap);
    }
    for (int k = 0; k < pegTraps; ++k) {
        int r = take();
        if (r < 0) break;
        // Neither `r` nor `slider` is set here, and BuildScene chooses the pieces by them: a
        // positive `r` means a spinner, then `slider` a sliding bar, and otherwise two pegs.
        Trap trap;
        trap.region = r;
        trap.w = 2.4;
        trap.h = 1.2;
        trap.x = (s.Range(0, 1) ? 1 : -1) * s.Steps(1.0, 2.0, 0.1);
        trap.y = s.Steps(-0.75, 0.75, 0.25);
        l.traps.push_back(trap);
    }
    // The goal position and theme drawn further down come out the same with sliders on or off,
    // because the bars use their own stream.
    if (sliders && level >= 20) {
        Stream own(level, candidate + 0x5000);  // apart from the stream of every other part
        // Levels 20 to 39 get 0 or 1 bars, later ones 1 or 2, as far as free regions remain.
        const int count = own.Range(0, 1) + (level >= 40 ? 1 : 0);
        std::vector<int> left = FreeRegions(l, own);
        for (int k = 0; k < count && k < int(left.size()); ++k) {
            Trap trap;
            trap.region = left[size_t(k)];
            trap.slider = true;
            trap.length = 1.2;
            trap.range = own.Steps(1.0, 1.4, 0.1);
            // Room for the bar, its range on both sides and 0.2 at each end: a range of 1.0 gives
            // 1.2 + 2.0 + 0.4 = 3.6, which then limits x to 2.2.
            trap.w = trap.length + 2 * trap.range + 0.4;
            trap.h = 0.9;
            trap.period = own.Steps(2.2, 3.0, 0.2);
            trap.x = (own.Range(0, 1) ? 1 : -1) * own.Steps(0.5, 4.0 - trap.w / 2, 0.1);
            trap.y = own.Steps(-0.5, 0.5, 0.25);
            l.traps.push_back(trap);
        }
    }
    std::sort(l.obstacles.begin(), l.obstacles.end(),
              [](const ObstacleSet& a, const ObstacleSet& b) { return a.region < b.region; });
    std::sort(l.traps.begin(), l.traps.end(),
              [](const Trap& a, const Trap& b) { return a.region < b.region; });

    l.goalW = t.goalW;
    // A goal 3.6 wide may move 2.8 either way, so its edge stays within 4.6 of the middle.
    const double reach = 4.6 - l.goalW / 2;  // the container stays inside the frame
    l.goalX = s.Steps(-reach, reach, 0.1);
    // Without themes this is Range(0, 0), which gives index 0.
    l.theme = s.Range(0, std::max(1, themeCount) - 1);
    return l;
}

// ---------------------------------------------------------------- parts

bool ReadParts(const json& frameScene, const std::vector<json>& sets, Parts& p,
               std::string& error) {
    // The null tests below mean "not found yet", so an earlier read must not show through. After a
    // failure `p` may be partly filled.
    p = Parts{};
    if (!frameScene.is_object() || !frameScene.contains("objects") ||
        !frameScene["objects"].is_array()) {
        error = "the frame scene has no objects";
        return false;
    }
    for (const json& o : frameScene["objects"]) {
        if (!o.is_object()) continue;
        const std::string name = o.value("name", "");
        // The first region found becomes the template for every region BuildScene makes.
        if (HasComponent(o, "RegionGenerator") && p.region.is_null()) p.region = o;
        if (name == "Goal") p.goal = o;
        if (name == "Environment") p.environment = o;
        if (name == "Fail Zone") p.failZone = o;
        if (!IsLayoutObject(o)) p.frame.push_back(o);
    }
    for (const json& set : sets) {
        if (!set.is_object()) continue;
        p.sets.push_back(set);
        // Sets are searched before the frame's traps, and the first match is kept, so a set's
        // piece wins over a trap's.
        CollectPieces(set, p);
    }
    // The pieces no set holds (a sliding bar), from the frame scene's own traps.
    for (const json& o : frameScene["objects"])
        if (o.is_object() && StartsWith(o.value("name", ""), "Trap ")) CollectPieces(o, p);
    // The hub and the slider are not required. BuildScene leaves out a missing hub, but callers
    // should ask MakeLayout for sliders only when `p.slider` was found.
    const std::pair<const json*, const char*> needed[] = {
        {&p.region, "a sand region"},
        {&p.goal, "the goal container 'Goal'"},
        {&p.environment, "the backdrop 'Environment'"},
        {&p.failZone, "the 'Fail Zone'"},
        {&p.physicsSpinner, "a spinner turned by physics (an obstacle set's 'Spinner')"},
        {&p.transformSpinner, "a spinner turned by its transform"},
        {&p.peg, "a peg"},
        {&p.cavity, "a rectangular 'Cavity'"},
        {&p.roundCavity, "a 'Round Cavity'"},
    };
    for (auto [part, what] : needed)
        if (part->is_null()) {
            error = std::string("no ") + what + " among the level parts";
            return false;
        }
    if (p.sets.empty()) {
        error = "no obstacle sets among the level parts";
        return false;
    }
    // The region without its own stamps or obstacles: plain sand with its walls and rim.
    json kept = json::array();
    // Children without a components entry of their own are dropped along with the stamps.
    for (const json& c : p.region.value("children", json::array()))
        if (!HasComponent(c, "Stamp") && c.contains("components")) kept.push_back(c);
    p.region["children"] = kept;
    // The length of wallColors sets the number of themes; BuildScene checks the other lists
    // against the index, as they may be shorter.
    for (json& o : p.frame)
        if (o.value("name", "") == "Theme")
            if (json* theme = FindComponent(o, "LevelTheme");
                theme && theme->contains("wallColors"))
                p.themeCount = std::max(1, int((*theme)["wallColors"].size()));
    return true;
}

bool LoadParts(const std::string& frameSceneName, Parts& out, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path root = dd::Assets::ContentRoot();
    json frame;
    if (!dd::ReadJsonText(root / "scenes" / (frameSceneName + ".json"),
                          "scenes/" + frameSceneName + ".json", frame, error))
        return false;
    std::vector<fs::path> files;
    // With `ec`, a folder that cannot be opened gives an empty list instead of an exception, and
    // ReadParts then fails with its own message.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root / "prefabs" / "Prebuilds", ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // A layout names a set by its index in this order, so adding, removing or renaming a prefab
    // can change the sets that existing level numbers get.
    std::sort(files.begin(), files.end());  // name order: the same list on every machine
    std::vector<json> sets;
    for (const fs::path& f : files) {
        json prefab;
        if (!dd::ReadJsonText(f, "prefabs/Prebuilds/" + f.filename().string(), prefab, error))
            return false;
        // Only the first object of a prefab is used. A prefab without objects is skipped, while an
        // unreadable one stops the load.
        if (prefab.contains("objects") && prefab["objects"].is_array() &&
            !prefab["objects"].empty())
            sets.push_back(prefab["objects"][0]);
    }
    return ReadParts(frame, sets, out, error);
}

// ---------------------------------------------------------------- the scene

namespace {
// Builds rows upward from the bottom of the pocket, in world coordinates: 10 balls make rows of 4,
// 4 and 2, starting 0.405 below the centre and 0.261 apart.
json PocketBalls(int pocket, const Pocket& p, double worldY) {
    json out = json::array();
    const int perRow = PerRow(p.balls);
    int made = 0;
    for (int row = 0; made < p.balls; ++row) {
        const int n = std::min(perRow, p.balls - made);
        const double y = worldY - (perRow - 1) * kBallSpacing * 0.45 + row * kBallSpacing * 0.87;
        // Centres each row on its own count, so a short last row sits in the middle; odd rows
        // shift by 0.075.
        const double x0 = p.x - (n - 1) * kBallSpacing / 2 + (row % 2 ? kBallSpacing / 4 : 0);
        for (int i = 0; i < n; ++i, ++made) {
            json ball = {
                {"prefab", "Ball"},
                {"name", "Ball " + std::to_string(pocket + 1) + "." + std::to_string(made + 1)},
                {"position", Vec3(x0 + i * kBallSpacing, y, 0)}};
            if (made < p.active) ball["overrides"] = {{"Ball.isPreactive", true}};
            out.push_back(ball);
        }
    }
    return out;
}

void SizeGoal(json& goal, double w, double h) {
    if (json* trigger = FindComponent(goal, "BoxCollider2D"))
        (*trigger)["size"] = json::array({Clean(w - 0.4), Clean(h - 0.3)});
    if (json* anim = FindComponent(goal, "Animator"))
        for (json& rule : (*anim)["rules"])
            if (rule.contains("value") && rule["value"].is_array())
                rule["value"] = json::array({Clean(w - 0.5), Clean(h - 0.4), 0.05});
    if (json* box = FindChild(goal, "Box")) {
        if (json* l = FindChild(*box, "Left")) (*l)["position"] = Vec3(-w / 2, 0, 0);
        if (json* r = FindChild(*box, "Right")) (*r)["position"] = Vec3(w / 2, 0, 0);
        for (const char* wide : {"Bottom", "Lid"})
            if (json* b = FindChild(*box, wide); b && b->contains("scale"))
                (*b)["scale"][0] = Clean(w + 0.25);
    }
    if (json* d = FindChild(goal, "Destroyer"))
        if (json* box = FindComponent(*d, "BoxCollider2D"); box && box->contains("size"))
            (*box)["size"][0] = Clean(w - 0.6);
}
}  // namespace

json BuildScene(const Layout& l, const Parts& parts) {
    std::vector<double> regionY;
    for (int i = 0; i < l.regions; ++i) regionY.push_back(-i * kRegionStep);
    // For 8 regions the last centre is -29.75, so the sand ends at -31.875 and the goal sits at
    // -34.475.
    const double sandBottom = regionY.back() - kHalfH + kGridScale;
    const double goalY = sandBottom - 2.6;
    const double top = kHalfH;

    // Stamps are gathered by region first, because the region objects are only created in the
    // frame loop below.
    std::vector<json> stamps(size_t(l.regions), json::array());
    json balls = json::array();
    for (size_t k = 0; k < l.pockets.size(); ++k) {
        const Pocket& p = l.pockets[k];
        stamps[size_t(p.region)].push_back(
            {{"name", "Pocket " + std::to_string(k + 1)},
             {"components",
              json::array({{{"type", "Stamp"}, {"radius", Clean(PocketStampRadius(p.balls))}}})},
             {"position", Vec3(p.x, p.y, 0)}});
        // Balls are top-level objects and need the region's height added, while the pocket's stamp
        // is a child of the region and keeps its local y.
        for (json& b : PocketBalls(int(k), p, regionY[size_t(p.region)] + p.y))
            balls.push_back(std::move(b));
    }
    for (const ObstacleSet& o : l.obstacles) {
        // The modulo keeps the index valid if the layout was made for a different number of sets;
        // the list itself must not be empty.
        json set = parts.sets[size_t(o.set) % parts.sets.size()];
        set["position"] = Vec3(0, 0, 0);
        stamps[size_t(o.region)].push_back(std::move(set));
    }
    json traps = json::array();
    for (size_t k = 0; k < l.traps.size(); ++k) {
        const Trap& t = l.traps[k];
        const std::string name = "Trap " + std::to_string(k + 1);
        json cave = t.r > 0 ? parts.roundCavity : parts.cavity;
        cave["name"] = name + " Cave";
        cave["position"] = Vec3(t.x, t.y, 0);
        // The template may have been tilted in its set, but the trap's width and height assume an
        // upright cave.
        cave.erase("rotation");
        if (json* stamp = FindComponent(cave, "Stamp")) {
            if (t.r > 0)
                (*stamp)["radius"] = Clean(t.r / 0.7);
            else
                (*stamp)["size"] = json::array({Clean(t.w / 0.7), Clean(t.h / 0.7)});
        }
        // The cave becomes a child of the region, while the moving parts go into a separate
        // top-level trap object at the same place in the world.
        stamps[size_t(t.region)].push_back(std::move(cave));
        json inside = json::array();
        if (t.r > 0) {
            json spinner = t.physics ? parts.physicsSpinner : parts.transformSpinner;
            spinner["position"] = Vec3(0, 0, 0);
            spinner["scale"] = Vec3(t.length, 0.18, 0.4);
            if (json* rot = FindComponent(spinner, "Rotating")) (*rot)["speed"] = Clean(t.speed);
            // This spinner takes its direction as a word and its speed without a sign; the physics
            // one above keeps the signed speed.
            if (json* rot = FindComponent(spinner, "Rotateobject")) {
                (*rot)["speed"] = Clean(std::fabs(t.speed));
                (*rot)["direction"] = t.speed < 0 ? "clockwise" : "anticlockwise";
            }
            inside.push_back(std::move(spinner));
            if (!parts.hub.is_null()) {
                json hub = parts.hub;
                hub["position"] = Vec3(0, 0, -0.25);  // in front of the bar, as in the sets
                inside.push_back(std::move(hub));
            }
        } else if (t.slider) {
            json slider = parts.slider;
            slider["position"] = Vec3(0, 0, 0);
            slider["scale"] = Vec3(t.length, 0.22, 0.4);
            if (json* shuttle = FindComponent(slider, "Shuttle")) {
                (*shuttle)["range"] = Clean(t.range);
                (*shuttle)["period"] = Clean(t.period);
            }
            inside.push_back(std::move(slider));
        } else {
            for (int i = 0; i < 2; ++i) {
                json peg = parts.peg;
                peg["name"] = "Peg " + std::to_string(i + 1);
                peg["position"] = Vec3(i ? 0.5 : -0.5, 0, 0);
                peg["scale"] = Vec3(0.4, 0.4, 0.4);
                inside.push_back(std::move(peg));
            }
        }
        traps.push_back({{"name", name},
                         {"position", Vec3(t.x, regionY[size_t(t.region)] + t.y, 0)},
                         {"children", inside}});
    }

    json objects = json::array();
    auto addFrame = [&](const json& o) {
        // Works on a copy because the parts are shared between builds. Each theme list is cut down
        // to the chosen entry, and a list too short for the index is left whole.
        json copy = o;
        const std::string name = copy.value("name", "");
        if (json* gm = FindComponent(copy, "GameManager")) (*gm)["level"] = l.level;
        if (json* theme = FindComponent(copy, "LevelTheme"))
            for (const char* field :
                 {"sandColors", "wallColors", "sandWallColors", "bgColors", "palettes"})
                if (theme->contains(field) && (*theme)[field].is_array() &&
                    size_t(l.theme) < (*theme)[field].size())
                    (*theme)[field] = json::array({(*theme)[field][size_t(l.theme)]});
        objects.push_back(std::move(copy));
    };
    // The frame's objects in their order, the layout where the shipped levels put it: the regions
    // and traps after the level manager's neighbours, the goal, fail zone and balls before the
    // canvas.
    bool placed = false;
    for (const json& o : parts.frame) {
        const std::string name = o.value("name", "");
        // The stamps and traps are moved out of their arrays here, so this block must run only
        // once, at whichever of the two names comes first.
        if (!placed && (name == "Level Manager" || name == "Canvas")) {
            placed = true;
            for (int i = 0; i < l.regions; ++i) {
                json region = parts.region;
                region["name"] = "Region " + std::to_string(i + 1);
                region["position"] = Vec3(0, regionY[size_t(i)], 0);
                // The layout has already chosen the obstacles, so the generator's own random
                // choice is turned off.
                if (json* gen = FindComponent(region, "RegionGenerator"))
                    (*gen)["randomObstacle"] = false;
                for (json& s : stamps[size_t(i)]) region["children"].push_back(std::move(s));
                objects.push_back(std::move(region));
            }
            for (json& t : traps) objects.push_back(std::move(t));
            json env = parts.environment;
            // The backdrop runs from the top of the sand to 14 below the goal, past the fail zone
            // at 5 below. With 8 regions that is 2.375 to -48.475, a height of 50.85.
            const double height = top - (goalY - 14);
            env["position"] = Vec3(0, (top + goalY - 14) / 2, 0);
            for (json& c : env["children"]) {
                if (!c.contains("scale") || !c["scale"].is_array() || c["scale"].size() < 2)
                    continue;
                const bool backdrop = c.value("name", "") == "Backdrop";
                c["scale"][1] = Clean(height / (l.regions + 1) + (backdrop ? 4 : 0));
            }
            objects.push_back(std::move(env));
        }
        // The frame needs a "Canvas" object, since the goal, fail zone and balls are added just
        // before it.
        if (name == "Canvas") {
            json goal = parts.goal;
            SizeGoal(goal, l.goalW, 2.2);
            goal["position"] = Vec3(l.goalX, goalY, 0);
            objects.push_back(std::move(goal));
            json fail = parts.failZone;
            fail["position"] = Vec3(0, goalY - 5, 0);
            objects.push_back(std::move(fail));
            for (json& b : balls) objects.push_back(std::move(b));
        }
        addFrame(o);
    }
    return {{"objects", objects}};
}

// The json type keeps object keys sorted, so equal scenes give identical text whatever order their
// fields were set in.
std::string SceneText(const json& scene) {
    return scene.dump(1) + "\n";
}

}  // namespace levelgen
