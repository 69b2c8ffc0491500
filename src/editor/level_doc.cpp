#include "editor/level_doc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "editor/doc_json.h"
#include "platform/core/read_file.h"

namespace dd::editor {
using namespace json;
namespace {
constexpr double kBallSpacing = 0.3;
constexpr float kViewAboveSand = 3.6f;  // the view's top above the top region's sand
constexpr float kLogoAboveSand = 0.8f;
constexpr float kFailBelowGoal = 5.0f;
constexpr int kMaxBalls = 60;
constexpr std::size_t kMaxSceneBytes = 64u << 20;

bool IsBallOf(const Json& object, int pocket) {
    if (object.value("prefab", std::string()) != "Ball") return false;
    std::string prefix = "Ball " + std::to_string(pocket) + ".";
    return object.value("name", std::string()).rfind(prefix, 0) == 0;
}

int PocketNumber(const Json& child) {
    std::string name = child.value("name", std::string());
    if (name.rfind("Pocket ", 0) != 0 || !HasComponent(child, "Stamp")) return 0;
    try {
        return std::stoi(name.substr(7));
    } catch (...) {
        return 0;
    }
}

float RegionHalfHeight(const Json& region) {
    const Json* g = Component(region, "RegionGenerator");
    double h = g ? g->value("height", 20.0) : 20.0, s = g ? g->value("scale", 0.25) : 0.25;
    return float((h - 1) * s / 2);
}

// Rows packed from the bottom of a round pocket, touching: the same arithmetic, step for step, as
// the content tools, so a pocket re-laid where it was gives the same numbers.
int PerRow(int count) {
    return std::max(2, int(std::ceil(std::sqrt(count * 1.3))));
}
// Larger balls than the default sit further apart.
double Spacing(double sizeMax) {
    return kBallSpacing * std::max(1.0, sizeMax / kBallSizeMax);
}
std::vector<glm::dvec2> PocketBalls(double cx, double cy, int count, double spacing) {
    std::vector<glm::dvec2> out;
    int perRow = PerRow(count), row = 0;
    while (int(out.size()) < count) {
        int n = std::min(perRow, count - int(out.size()));
        double y = cy - (perRow - 1) * spacing * 0.45 + row * spacing * 0.87;
        double x0 = cx - (n - 1) * spacing / 2 + (row % 2 ? spacing / 4 : 0);
        for (int i = 0; i < n; ++i) out.push_back({x0 + i * spacing, y});
        ++row;
    }
    return out;
}
double PocketStampRadius(int count, double sizeMax = kBallSizeMax) {
    return (PerRow(count) * Spacing(sizeMax) / 2 + 0.35) / 0.7;
}

}  // namespace

std::optional<LevelDoc> LevelDoc::FromText(const std::string& text, std::string& error) {
    LevelDoc doc;
    doc.root_ = Json::parse(text, nullptr, false);
    if (doc.root_.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!doc.root_.is_object() || !doc.root_.contains("objects") ||
        !doc.root_["objects"].is_array()) {
        error = "expected {\"objects\": [...]}";
        return std::nullopt;
    }
    doc.TakeTemplatesFrom(doc);
    return doc;
}

std::optional<LevelDoc> LevelDoc::Open(const std::filesystem::path& file, std::string& error) {
    std::string text, why;
    if (!ReadRegularFile(file, kMaxSceneBytes, text, why)) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    auto doc = FromText(text, error);
    if (!doc) error = file.string() + ": " + error;
    return doc;
}

void LevelDoc::TakeTemplatesFrom(const LevelDoc& frame) {
    for (const Json& o : frame.Objects()) {
        if (regionTemplate_.is_null() && HasComponent(o, "RegionGenerator")) {
            regionTemplate_ = o;
            Json kept = Json::array();
            for (const Json& c : o.value("children", Json::array()))
                if (!HasComponent(c, "Stamp") && !c.contains("prefab")) kept.push_back(c);
            regionTemplate_["children"] = kept;
            if (Json* g = Component(regionTemplate_, "RegionGenerator"))
                (*g)["randomObstacle"] = false;
        }
        // The palette with the most candidates: a level may have kept only some.
        if (const Json* theme = Component(o, "LevelTheme"))
            if (theme->contains("sandColors") && (*theme)["sandColors"].is_array() &&
                (themeTemplate_.is_null() ||
                 (*theme)["sandColors"].size() > themeTemplate_["sandColors"].size()))
                themeTemplate_ = *theme;
        if (goalTemplate_.is_null() && o.value("name", std::string()) == "Goal") goalTemplate_ = o;
        if (failTemplate_.is_null() && o.value("name", std::string()) == "Fail Zone")
            failTemplate_ = o;
    }
}

LevelDoc LevelDoc::Empty(const LevelDoc& frame, int number) {
    LevelDoc doc;
    doc.root_ = frame.root_;
    doc.TakeTemplatesFrom(frame);
    Json kept = Json::array();
    for (const Json& o : doc.Objects()) {
        std::string name = o.value("name", std::string());
        if (HasComponent(o, "RegionGenerator") || o.value("prefab", std::string()) == "Ball" ||
            name.rfind("Trap ", 0) == 0 || name == "Goal" || name == "Fail Zone")
            continue;
        kept.push_back(o);
    }
    doc.Objects() = kept;
    for (Json& o : doc.Objects())
        if (Json* gm = Component(o, "GameManager")) (*gm)["level"] = number;
    // The first level's lesson is not this level's.
    int canvas = doc.IndexOf("Canvas");
    if (canvas >= 0 && doc.Objects()[size_t(canvas)].contains("children")) {
        Json& children = doc.Objects()[size_t(canvas)]["children"];
        Json rest = Json::array();
        for (const Json& c : children)
            if (c.value("name", std::string()) != "Level Hint") rest.push_back(c);
        children = rest;
    }
    return doc;
}

std::string LevelDoc::Text() const {
    return root_.dump(1, ' ', true) + "\n";
}

int LevelDoc::IndexOf(const std::string& name) const {
    const Json& objects = Objects();
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].value("name", std::string()) == name) return int(i);
    return -1;
}

std::vector<RegionView> LevelDoc::Regions() const {
    std::vector<RegionView> out;
    const Json& objects = Objects();
    for (size_t i = 0; i < objects.size(); ++i)
        if (HasComponent(objects[i], "RegionGenerator"))
            out.push_back(
                {int(i), objects[i].value("name", std::string()), float(Coord(objects[i], 1)),
                 RegionHalfHeight(objects[i]),
                 Component(objects[i], "RegionGenerator")->value("randomObstacle", false)});
    return out;
}

std::vector<PocketView> LevelDoc::Pockets() const {
    std::vector<PocketView> out;
    auto regions = Regions();
    for (size_t r = 0; r < regions.size(); ++r) {
        const Json& region = Objects()[size_t(regions[r].index)];
        for (const Json& c : region.value("children", Json::array())) {
            int n = PocketNumber(c);
            if (!n) continue;
            PocketView p{n,
                         int(r),
                         {float(Coord(c, 0)), float(regions[r].y + Coord(c, 1))},
                         0,
                         0,
                         false,
                         kBallSizeMin,
                         kBallSizeMax};
            const Json* stamp = Component(c, "Stamp");
            p.holeRadius = float(stamp->value("radius", 1.0) * kHoleShare);
            for (const Json& o : Objects())
                if (IsBallOf(o, n)) {
                    if (o.contains("overrides") && o["overrides"].is_object()) {
                        const Json& over = o["overrides"];
                        if (over.value("Ball.isPreactive", false)) p.active = true;
                        if (p.balls == 0) {
                            p.sizeMin = over.value("Ball.sizeMin", kBallSizeMin);
                            p.sizeMax = over.value("Ball.sizeMax", kBallSizeMax);
                        }
                    }
                    ++p.balls;
                }
            out.push_back(p);
        }
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.number < b.number; });
    return out;
}

std::optional<GoalView> LevelDoc::Goal() const {
    int i = IndexOf("Goal");
    if (i < 0) return std::nullopt;
    const Json& goal = Objects()[size_t(i)];
    GoalView g{{float(Coord(goal, 0)), float(Coord(goal, 1))}, 3.6f, 2.2f};
    // The container's walls are its children Box/Left and Box/Right.
    for (const Json& c : goal.value("children", Json::array()))
        if (c.value("name", std::string()) == "Box")
            for (const Json& side : c.value("children", Json::array()))
                if (side.value("name", std::string()) == "Right")
                    g.width = float(2 * Coord(side, 0));
    return g;
}

std::optional<float> LevelDoc::FailZoneY() const {
    int i = IndexOf("Fail Zone");
    if (i < 0) return std::nullopt;
    return float(Coord(Objects()[size_t(i)], 1));
}

int LevelDoc::BallCount() const {
    int n = 0;
    for (const Json& o : Objects())
        if (o.value("prefab", std::string()) == "Ball") ++n;
    return n;
}

int LevelDoc::GoalPercent() const {
    for (const Json& o : Objects())
        if (const Json* gm = Component(o, "GameManager")) return gm->value("goalPercent", 80);
    return 80;
}

bool LevelDoc::EditorSaved() const {
    return IndexOf(kEditorMark) >= 0;
}

void LevelDoc::MarkEditorSaved() {
    if (EditorSaved()) return;
    Objects().insert(Objects().begin(), Json{{"name", kEditorMark}, {"active", false}});
}

// ---------------------------------------------------------------- regions

bool LevelDoc::AddRegion(float y, std::string& error) {
    if (regionTemplate_.is_null()) {
        error = "no region to copy: open a shipped level once";
        return false;
    }
    auto regions = Regions();
    int number = 1;
    for (auto& r : regions) {
        int n = 0;
        std::sscanf(r.name.c_str(), "Region %d", &n);
        number = std::max(number, n + 1);
    }
    Json region = regionTemplate_;
    region["name"] = "Region " + std::to_string(number);
    SetCoord(region, 1, Snap(y));
    // After the last region, so the file keeps its order from the top.
    int at = regions.empty() ? IndexOf("Environment") : regions.back().index + 1;
    if (at < 0) at = int(Objects().size());
    Objects().insert(Objects().begin() + at, region);
    FitFrame();
    return true;
}

int LevelDoc::RegionAt(double y) const {
    auto regions = Regions();
    int region = -1;
    for (size_t r = 0; r < regions.size(); ++r)
        if (std::abs(y - regions[r].y) <= regions[r].halfHeight) region = int(r);
    return region;
}

Json* LevelDoc::RegionObject(int region) {
    auto regions = Regions();
    if (region < 0 || region >= int(regions.size())) return nullptr;
    return &Objects()[size_t(regions[size_t(region)].index)];
}

bool LevelDoc::HasRegion(int region, std::string& error) const {
    if (region >= 0 && region < int(Regions().size())) return true;
    error = "no region " + std::to_string(region + 1);
    return false;
}

bool LevelDoc::MoveRegion(int region, float y, std::string& error) {
    auto regions = Regions();
    if (!HasRegion(region, error)) return false;
    auto traps = Traps();
    Json& r = Objects()[size_t(regions[size_t(region)].index)];
    double dy = Snap(y) - Coord(r, 1);
    SetCoord(r, 1, Snap(y));
    // Its pockets' balls and its single obstacles are top-level objects: they move with it.
    for (auto& p : Pockets())
        if (p.region == region)
            for (Json& o : Objects())
                if (IsBallOf(o, p.number)) SetCoord(o, 1, Coord(o, 1) + dy);
    for (auto& t : traps)
        if (t.region == region)
            SetCoord(*TrapObject(t.number), 1, Coord(*TrapObject(t.number), 1) + dy);
    FitFrame();
    return true;
}

bool LevelDoc::DeleteRegion(int region, std::string& error) {
    auto regions = Regions();
    if (!HasRegion(region, error)) return false;
    for (auto& p : Pockets())
        if (p.region == region) RemoveBalls(p.number);
    for (auto& t : Traps())
        if (t.region == region) DeleteTrap(t.number, error);
    Objects().erase(Objects().begin() + IndexOf(regions[size_t(region)].name));
    FitFrame();
    return true;
}

// ---------------------------------------------------------------- pockets

Json* LevelDoc::PocketStamp(int number, int* regionOut) {
    auto regions = Regions();
    for (size_t r = 0; r < regions.size(); ++r) {
        Json& region = Objects()[size_t(regions[r].index)];
        if (!region.contains("children")) continue;
        for (Json& c : region["children"])
            if (PocketNumber(c) == number) {
                if (regionOut) *regionOut = int(r);
                return &c;
            }
    }
    return nullptr;
}

void LevelDoc::RemoveBalls(int number) {
    Json kept = Json::array();
    for (const Json& o : Objects())
        if (!IsBallOf(o, number)) kept.push_back(o);
    Objects() = kept;
}

void LevelDoc::AddBalls(int number, glm::vec2 centre, int count, bool active, float sizeMin,
                        float sizeMax) {
    // After the last ball, or before the level's canvas: where the content tools put them.
    int at = -1;
    for (size_t i = 0; i < Objects().size(); ++i)
        if (Objects()[i].value("prefab", std::string()) == "Ball") at = int(i) + 1;
    if (at < 0) at = IndexOf("Canvas");
    if (at < 0) at = int(Objects().size());
    int b = 0;
    bool sized = sizeMin != kBallSizeMin || sizeMax != kBallSizeMax;
    for (glm::dvec2 p : PocketBalls(centre.x, centre.y, count, Spacing(sizeMax))) {
        Json ball{{"prefab", "Ball"},
                  {"name", "Ball " + std::to_string(number) + "." + std::to_string(++b)},
                  {"position", Json::array({p.x, p.y, 0})}};
        if (active) ball["overrides"] = Json{{"Ball.isPreactive", true}};
        if (sized) {
            ball["overrides"]["Ball.sizeMin"] = Clean(sizeMin);
            ball["overrides"]["Ball.sizeMax"] = Clean(sizeMax);
        }
        Objects().insert(Objects().begin() + at++, ball);
    }
}

bool LevelDoc::AddPocket(glm::vec2 at, int balls, std::string& error) {
    if (balls < 1 || balls > kMaxBalls) {
        error = "a pocket holds 1 to " + std::to_string(kMaxBalls) + " balls";
        return false;
    }
    glm::dvec2 p{Snap(at.x), Snap(at.y)};
    auto regions = Regions();
    int region = RegionAt(p.y);
    if (region < 0) {
        error = "a pocket goes into a sand region: there is none at y " + Num(p.y);
        return false;
    }
    int number = 1;
    for (auto& q : Pockets()) number = std::max(number, q.number + 1);
    // The first pocket's balls start awake; the others sleep until an awake ball reaches them.
    bool active = Pockets().empty();
    Json stamp{{"name", "Pocket " + std::to_string(number)},
               {"position", Json::array({p.x, p.y - regions[size_t(region)].y, 0})},
               {"components",
                Json::array({Json{{"type", "Stamp"}, {"radius", PocketStampRadius(balls)}}})}};
    Json& r = Objects()[size_t(regions[size_t(region)].index)];
    if (!r.contains("children")) r["children"] = Json::array();
    r["children"].push_back(stamp);
    AddBalls(number, glm::vec2(p), balls, active);
    return true;
}

bool LevelDoc::MovePocket(int number, glm::vec2 to, std::string& error) {
    std::optional<PocketView> old;
    for (auto& p : Pockets())
        if (p.number == number) old = p;
    if (!old) {
        error = "no pocket " + std::to_string(number);
        return false;
    }
    Json saved = root_;
    std::string name = "Pocket " + std::to_string(number);
    int region = -1;
    Json stamp = *PocketStamp(number, &region);
    if (!DeletePocket(number, error) || !AddPocket(to, old->balls, error)) {
        root_ = saved;
        return false;
    }
    // Keep its number, its stamp's other fields and whether it is awake.
    int added = 0;
    for (auto& p : Pockets()) added = std::max(added, p.number);
    int newRegion = -1;
    Json* moved = PocketStamp(added, &newRegion);
    Json position = (*moved)["position"];
    stamp["position"] = position;
    *moved = stamp;
    RemoveBalls(added);
    auto regions = Regions();
    AddBalls(number,
             {float(Coord(stamp, 0)), float(regions[size_t(newRegion)].y + Coord(stamp, 1))},
             old->balls, old->active, old->sizeMin, old->sizeMax);
    return true;
}

bool LevelDoc::SetPocketBalls(int number, int balls, std::string& error) {
    if (balls < 1 || balls > kMaxBalls) {
        error = "a pocket holds 1 to " + std::to_string(kMaxBalls) + " balls";
        return false;
    }
    for (auto& p : Pockets())
        if (p.number == number) {
            RemoveBalls(number);
            AddBalls(number, p.centre, balls, p.active, p.sizeMin, p.sizeMax);
            (*Component(*PocketStamp(number), "Stamp"))["radius"] =
                PocketStampRadius(balls, p.sizeMax);
            return true;
        }
    error = "no pocket " + std::to_string(number);
    return false;
}

bool LevelDoc::SetPocketActive(int number, bool active, std::string& error) {
    for (auto& p : Pockets())
        if (p.number == number) {
            RemoveBalls(number);
            AddBalls(number, p.centre, p.balls, active, p.sizeMin, p.sizeMax);
            return true;
        }
    error = "no pocket " + std::to_string(number);
    return false;
}

bool LevelDoc::SetPocketSizes(int number, float sizeMin, float sizeMax, std::string& error) {
    if (sizeMin < 0.05f - 1e-6f || sizeMax > 0.3f + 1e-6f || sizeMin > sizeMax + 1e-6f) {
        error = "the balls' sizes are 0.05 to 0.30, the smallest no larger than the largest";
        return false;
    }
    for (auto& p : Pockets())
        if (p.number == number) {
            RemoveBalls(number);
            AddBalls(number, p.centre, p.balls, p.active, sizeMin, sizeMax);
            (*Component(*PocketStamp(number), "Stamp"))["radius"] =
                Clean(PocketStampRadius(p.balls, sizeMax));
            return true;
        }
    error = "no pocket " + std::to_string(number);
    return false;
}

bool LevelDoc::DeletePocket(int number, std::string& error) {
    auto regions = Regions();
    for (auto& r : regions) {
        Json& region = Objects()[size_t(r.index)];
        if (!region.contains("children")) continue;
        Json& children = region["children"];
        for (size_t i = 0; i < children.size(); ++i)
            if (PocketNumber(children[i]) == number) {
                children.erase(children.begin() + i);
                RemoveBalls(number);
                return true;
            }
    }
    error = "no pocket " + std::to_string(number);
    return false;
}

// ---------------------------------------------------------------- goal and properties

bool LevelDoc::PlaceGoal(glm::vec2 at, std::string& error) {
    glm::dvec2 p{Snap(at.x), Snap(at.y)};
    int i = IndexOf("Goal");
    if (i < 0) {
        if (goalTemplate_.is_null() || failTemplate_.is_null()) {
            error = "no goal container to copy: open a shipped level once";
            return false;
        }
        int at = IndexOf("Canvas");
        int firstBall = -1;
        for (size_t k = 0; k < Objects().size() && firstBall < 0; ++k)
            if (Objects()[k].value("prefab", std::string()) == "Ball") firstBall = int(k);
        if (firstBall >= 0) at = firstBall;
        if (at < 0) at = int(Objects().size());
        Json goal = goalTemplate_, fail = failTemplate_;
        SetCoord(goal, 0, p.x);
        SetCoord(goal, 1, p.y);
        SetCoord(fail, 1, p.y - kFailBelowGoal);
        Objects().insert(Objects().begin() + at, fail);
        Objects().insert(Objects().begin() + at, goal);
    } else {
        Json& goal = Objects()[size_t(i)];
        double dy = p.y - Coord(goal, 1);
        SetCoord(goal, 0, p.x);
        SetCoord(goal, 1, p.y);
        // The failure zone keeps its distance below the container.
        int f = IndexOf("Fail Zone");
        if (f >= 0) SetCoord(Objects()[size_t(f)], 1, Coord(Objects()[size_t(f)], 1) + dy);
    }
    FitFrame();
    return true;
}

bool LevelDoc::DeleteGoal(std::string& error) {
    int i = IndexOf("Goal");
    if (i < 0) {
        error = "there is no goal container";
        return false;
    }
    Objects().erase(Objects().begin() + i);
    int f = IndexOf("Fail Zone");
    if (f >= 0) Objects().erase(Objects().begin() + f);
    return true;
}

bool LevelDoc::MoveFailZone(float y, std::string& error) {
    int f = IndexOf("Fail Zone");
    if (f < 0) {
        error = "there is no failure zone";
        return false;
    }
    SetCoord(Objects()[size_t(f)], 1, Snap(y));
    return true;
}

bool LevelDoc::SetGoalWidth(float width, std::string& error) {
    constexpr float kMin = 2.0f, kMax = 2 * kWallInner - 0.5f;
    int i = IndexOf("Goal");
    if (i < 0) {
        error = "there is no goal container";
        return false;
    }
    if (width < kMin || width > kMax) {
        error = "the container is " + Num(kMin) + " to " + Num(kMax) + " wide";
        return false;
    }
    double w = std::round(width * 10) / 10;
    Json& goal = Objects()[size_t(i)];
    auto named = [](Json& parent, const char* name) -> Json* {
        if (!parent.contains("children")) return nullptr;
        for (Json& c : parent["children"])
            if (c.value("name", std::string()) == name) return &c;
        return nullptr;
    };
    if (Json* trigger = Component(goal, "BoxCollider2D")) (*trigger)["size"][0] = w - 0.4;
    if (Json* anim = Component(goal, "Animator"))
        for (Json& rule : (*anim)["rules"])
            if (rule.value("target", std::string()) == "./Box/Fill") rule["value"][0] = w - 0.5;
    if (Json* box = named(goal, "Box")) {
        if (Json* left = named(*box, "Left")) SetCoord(*left, 0, -w / 2);
        if (Json* right = named(*box, "Right")) SetCoord(*right, 0, w / 2);
        for (const char* across : {"Bottom", "Lid"})
            if (Json* part = named(*box, across); part && part->contains("scale"))
                (*part)["scale"][0] = w + 0.25;
    }
    if (Json* destroyer = named(goal, "Destroyer"))
        if (Json* box = Component(*destroyer, "BoxCollider2D")) (*box)["size"][0] = w - 0.6;
    return true;
}

float LevelDoc::CameraOffset() const {
    for (const Json& o : Objects())
        if (const Json* c = Component(o, "CameraController")) return c->value("offset", 0.0f);
    return 0;
}

bool LevelDoc::SetCameraOffset(float offset, std::string& error) {
    if (offset < -10 || offset > 10) {
        error = "the camera offset is -10 to 10";
        return false;
    }
    for (Json& o : Objects())
        if (Json* c = Component(o, "CameraController")) {
            (*c)["offset"] = std::round(offset * 10) / 10;
            return true;
        }
    error = "the level has no camera controller";
    return false;
}

bool LevelDoc::DuplicatePocket(int number, glm::vec2 at, std::string& error) {
    for (auto& p : Pockets())
        if (p.number == number) {
            if (!AddPocket(at, p.balls, error)) return false;
            int added = Pockets().back().number;
            return SetPocketActive(added, p.active, error) &&
                   SetPocketSizes(added, p.sizeMin, p.sizeMax, error);
        }
    error = "no pocket " + std::to_string(number);
    return false;
}

bool LevelDoc::DuplicateRegion(int region, float y, std::string& error) {
    auto regions = Regions();
    if (!HasRegion(region, error)) return false;
    float dy = float(Snap(y)) - regions[size_t(region)].y;
    std::vector<PocketView> inside;
    for (auto& p : Pockets())
        if (p.region == region) inside.push_back(p);
    if (!AddRegion(y, error)) return false;
    // The copy's sand, then its pockets; a copy over other sand is the designer's to move.
    Json& copy = Objects()[size_t(Regions().back().index)];
    const Json& original = Objects()[size_t(regions[size_t(region)].index)];
    if (original.contains("components")) copy["components"] = original["components"];
    for (auto& p : inside) {
        glm::vec2 at = p.centre + glm::vec2(0, dy);
        int before = Pockets().empty() ? 0 : Pockets().back().number;
        if (!AddPocket(at, p.balls, error)) return false;
        int added = Pockets().back().number;
        if (added == before || !SetPocketActive(added, p.active, error) ||
            !SetPocketSizes(added, p.sizeMin, p.sizeMax, error))
            return false;
    }
    // Its obstacle sets and single obstacles too.
    for (auto& set : Sets())
        if (set.region == region && !DuplicateSet(set.number, set.centre + glm::vec2(0, dy), error))
            return false;
    for (auto& trap : Traps())
        if (trap.region == region &&
            !DuplicateTrap(trap.number, trap.centre + glm::vec2(0, dy), error))
            return false;
    return true;
}

bool LevelDoc::SetGoalPercent(int percent, std::string& error) {
    if (percent < 1 || percent > 100) {
        error = "the goal is 1 to 100 % of the balls";
        return false;
    }
    for (Json& o : Objects())
        if (Json* gm = Component(o, "GameManager")) {
            (*gm)["goalPercent"] = percent;
            return true;
        }
    error = "the level has no Game Manager";
    return false;
}

void LevelDoc::FitFrame() {
    auto regions = Regions();
    auto goal = Goal();
    if (regions.empty()) return;
    double top = regions.front().y + regions.front().halfHeight;
    for (auto& r : regions) top = std::max(top, double(r.y + r.halfHeight));
    for (Json& o : Objects()) {
        std::string name = o.value("name", std::string());
        if (name == "Logo") SetCoord(o, 1, top + kLogoAboveSand);
        if (Json* view = Component(o, "ViewTop")) (*view)["topY"] = top + kViewAboveSand;
        if (name == "Environment" && goal) {
            double goalY = goal->centre.y;
            double height = top - (goalY - 14), n = double(regions.size());
            SetCoord(o, 1, (top + goalY - 14) / 2);
            for (Json& c : o["children"]) {
                std::string child = c.value("name", std::string());
                if (!c.contains("scale")) continue;
                if (child == "Backdrop") c["scale"][1] = height / (n + 1) + 4;
                if (child == "Frame Left" || child == "Frame Right")
                    c["scale"][1] = height / (n + 1);
            }
        }
    }
}

// ---------------------------------------------------------------- validation

std::vector<std::string> LevelDoc::Problems() const {
    std::vector<std::string> out;
    auto regions = Regions();
    auto pockets = Pockets();
    auto goal = Goal();
    if (regions.empty()) out.push_back("Level: no sand region");
    if (BallCount() == 0)
        out.push_back("Level: no balls (add a pocket)");
    else if (std::none_of(pockets.begin(), pockets.end(), [](auto& p) { return p.active; }))
        out.push_back("Level: no pocket starts awake, so no ball ever moves");
    for (auto& p : pockets) {
        const RegionView& r = regions[size_t(p.region)];
        float reach = std::abs(p.centre.x) + p.holeRadius;
        float up = p.centre.y + p.holeRadius - (r.y + r.halfHeight);
        float down = (r.y - r.halfHeight) - (p.centre.y - p.holeRadius);
        std::string name = "Pocket " + std::to_string(p.number);
        if (reach > kSandHalfWidth)
            out.push_back(name + ": inside a wall (its hole reaches x " + Num(reach) +
                          ", the sand ends at " + Num(kSandHalfWidth) + ")");
        else if (up > 0 || down > 0)
            out.push_back(name + ": outside its region " + r.name +
                          " (its hole passes the sand's " + (up > 0 ? "top" : "bottom") + " by " +
                          Num(std::max(up, down)) + ")");
    }
    // Caves must stay in their region's sand, as a pocket's hole does.
    auto caveFault = [&](const std::string& name, const Box& box, int region) {
        if (box.min.x < -kSandHalfWidth || box.max.x > kSandHalfWidth) {
            out.push_back(name + ": inside a wall (its cave reaches x " +
                          Num(std::max(-box.min.x, box.max.x)) + ", the sand ends at " +
                          Num(kSandHalfWidth) + ")");
            return;
        }
        if (region < 0) return;
        const RegionView& r = regions[size_t(region)];
        float up = box.max.y - (r.y + r.halfHeight), down = (r.y - r.halfHeight) - box.min.y;
        if (up > 0 || down > 0)
            out.push_back(name + ": outside its region " + r.name +
                          " (its cave passes the sand's " + (up > 0 ? "top" : "bottom") + " by " +
                          Num(std::max(up, down)) + ")");
    };
    for (auto& set : Sets()) {
        std::string name = "Obstacles " + std::to_string(set.number) + " (" +
                           set.prefab.substr(set.prefab.find('/') + 1) + ")";
        if (!setNames_.empty() &&
            std::find(setNames_.begin(), setNames_.end(), set.prefab) == setNames_.end())
            out.push_back(name + ": no such obstacle set among the prefabs");
        for (const Box& cave : set.caves) caveFault(name, cave, set.region);
    }
    for (auto& trap : Traps()) {
        std::string name =
            "Trap " + std::to_string(trap.number) + " (" + TrapKindName(trap.kind) + ")";
        if (trap.kind == TrapKind::Wall) {
            if (trap.box.min.x < -kWallInner || trap.box.max.x > kWallInner)
                out.push_back(name + ": outside the level (it spans x " + Num(trap.box.min.x) +
                              " to " + Num(trap.box.max.x) + ")");
        } else {
            caveFault(name, trap.box, trap.region);
        }
    }
    if (!goal) {
        out.push_back("Goal: there is no goal container");
    } else if (!regions.empty()) {
        float bottom = regions.front().y - regions.front().halfHeight;
        for (auto& r : regions) bottom = std::min(bottom, r.y - r.halfHeight);
        float left = goal->centre.x - goal->width / 2, right = goal->centre.x + goal->width / 2;
        if (left < -kWallInner || right > kWallInner)
            out.push_back("Goal: the container is outside the level (it spans x " + Num(left) +
                          " to " + Num(right) + ", the level " + Num(-kWallInner) + " to " +
                          Num(kWallInner) + ")");
        else if (goal->centre.y + goal->height / 2 > bottom)
            out.push_back("Goal: the container is outside the level (its top at y " +
                          Num(goal->centre.y + goal->height / 2) +
                          " is not below the sand, which ends at " + Num(bottom) + ")");
        auto fail = FailZoneY();
        if (fail && *fail >= goal->centre.y - goal->height / 2)
            out.push_back("Fail Zone: it is not below the goal container");
    }
    return out;
}

// ---------------------------------------------------------------- files

bool WriteKeepingBackup(const std::filesystem::path& file, const std::string& text,
                        std::string& error) {
    namespace fs = std::filesystem;
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = temp.string() + ": cannot write it";
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    if (fs::exists(file, ec)) {
        fs::path backup = file;
        backup += ".bak";
        fs::copy_file(file, backup, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = backup.string() + ": cannot keep the backup (" + ec.message() + ")";
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = file.string() + ": cannot replace it (" + ec.message() + ")";
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool AddToBuildList(const std::filesystem::path& buildFile, const std::string& name, bool& added,
                    std::string& error) {
    added = false;
    std::string text, why;
    if (!ReadRegularFile(buildFile, kMaxSceneBytes, text, why)) {
        error = buildFile.string() + ": " + why;
        return false;
    }
    Json list = Json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_object() || !list.contains("scenes") ||
        !list["scenes"].is_array()) {
        error = buildFile.string() + ": not a build list";
        return false;
    }
    for (const Json& s : list["scenes"])
        if (s.is_string() && s.get<std::string>() == name) return true;
    list["scenes"].push_back(name);
    if (!WriteKeepingBackup(buildFile, list.dump(1, ' ', true) + "\n", error)) return false;
    added = true;
    return true;
}

}  // namespace dd::editor
