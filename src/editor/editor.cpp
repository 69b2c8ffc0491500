#include "editor/editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"

namespace dd::editor {
namespace {
constexpr float kBarH = 110;     // a tool bar row
constexpr float kStatusH = 150;  // the status lines above the bottom row
constexpr float kViewHalfH = Editor::kCanvasH / 2 / Editor::kUnitsPerWorld;
constexpr float kCameraDistance = 10;  // the editor's camera from the sand
constexpr int kDefaultBalls = 8;

// The rows of the tool bar: two at the top, one at the bottom.
std::vector<ToolButton> LayOut() {
    const std::vector<std::vector<std::string>> rows = {
        {"REGION", "POCKET", "GOAL", "DELETE", "UNDO", "REDO"},
        {"BALLS-", "BALLS+", "WAKE", "GOAL%-", "GOAL%+", "UP"},
        {"WIDTH-", "WIDTH+", "CAM-", "CAM+"},
        {"PROVE", "ROUTE", "PLAY", "SAVE", "DUP", "DOWN"}};
    const float ys[] = {0, kBarH, 2 * kBarH, Editor::kCanvasH - kBarH};
    std::vector<ToolButton> out;
    for (size_t r = 0; r < rows.size(); ++r) {
        float w = Editor::kCanvasW / float(rows[r].size());
        for (size_t i = 0; i < rows[r].size(); ++i)
            out.push_back({rows[r][i], {w * float(i), ys[r]}, {w * float(i + 1), ys[r] + kBarH}});
    }
    return out;
}

bool Inside(const ToolButton& b, glm::vec2 p) {
    return p.x >= b.min.x && p.x < b.max.x && p.y >= b.min.y && p.y < b.max.y;
}

std::string Fixed(double v, int digits = 2) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

Json Rect(glm::vec2 min, glm::vec2 max) {
    // Anchored to the canvas's top-left corner; canvas y runs up in positions.
    return Json{{"type", "RectTransform"},
                {"anchorMin", Json::array({0, 1})},
                {"anchorMax", Json::array({0, 1})},
                {"pivot", Json::array({0, 1})},
                {"sizeDelta", Json::array({max.x - min.x, max.y - min.y})}};
}

Json Label(const std::string& name, glm::vec2 min, glm::vec2 max, const std::string& text,
           const char* colour, int size, const char* align = "MiddleCenter") {
    return Json{{"name", name},
                {"position", Json::array({min.x, -min.y, 0})},
                {"components", Json::array({Rect(min, max), Json{{"type", "Text"},
                                                                 {"text", text},
                                                                 {"fontSize", size},
                                                                 {"color", colour},
                                                                 {"bold", true},
                                                                 {"alignment", align}}})}};
}

Json Panel(const std::string& name, glm::vec2 min, glm::vec2 max, const char* colour) {
    return Json{
        {"name", name},
        {"position", Json::array({min.x, -min.y, 0})},
        {"components",
         Json::array({Rect(min, max),
                      Json{{"type", "UIImage"}, {"color", colour}, {"raycastTarget", false}}})}};
}

Json Marker(const std::string& name, glm::vec2 at, glm::vec2 size, const char* mesh,
            const char* material = "Tool") {
    return Json{{"name", name},
                {"position", Json::array({at.x, at.y, -1.5})},
                {"scale", Json::array({size.x, size.y, 0.05})},
                {"components",
                 Json::array({Json{{"type", "MeshFilter"}, {"mesh", mesh}},
                              Json{{"type", "MeshRenderer"}, {"sharedMaterial", material}}})}};
}

// The parts of a level that only play: the editor shows the level still, without them.
bool PlaysOnly(const Json& o) {
    static const char* kept[] = {"Ball Assets", "Main Camera", "Environment", "Goal",
                                 "Fail Zone",   "Theme",       "Logo"};
    std::string name = o.value("name", std::string());
    if (o.value("prefab", std::string()) == "Ball") return false;
    if (name.rfind("Region ", 0) == 0 || name.rfind("Trap ", 0) == 0) return false;
    return std::find(std::begin(kept), std::end(kept), name) == std::end(kept);
}
}  // namespace

Editor::Editor(LevelDoc doc, std::filesystem::path file, std::filesystem::path buildList,
               std::string sceneName, EditorHooks hooks)
    : doc_(std::move(doc)),
      file_(std::move(file)),
      buildList_(std::move(buildList)),
      name_(std::move(sceneName)),
      hooks_(std::move(hooks)),
      buttons_(LayOut()) {
    auto regions = doc_.Regions();
    if (!regions.empty()) viewCentreY_ = regions.front().y - 4;
    Say("editing " + name_ + " (" + file_.string() + ")");
}

int Editor::levelNumber() const {
    int n = 0;
    std::sscanf(name_.c_str(), "lvl %d", &n);
    return n;
}

void Editor::Say(const std::string& line) {
    status_ = line;
    log::Info("EDITOR: ", line);
    if (hooks_.say) hooks_.say(line);
    Touch();
}

glm::vec2 Editor::ToWorld(glm::vec2 c) const {
    return {(c.x - kCanvasW / 2) / kUnitsPerWorld,
            viewCentreY_ - (c.y - kCanvasH / 2) / kUnitsPerWorld};
}

glm::vec2 Editor::ToCanvas(glm::vec2 w) const {
    return {w.x * kUnitsPerWorld + kCanvasW / 2,
            (viewCentreY_ - w.y) * kUnitsPerWorld + kCanvasH / 2};
}

bool Editor::Edit(const std::string& what,
                  const std::function<bool(LevelDoc&, std::string&)>& edit) {
    Json before = doc_.json();
    std::string error;
    if (!edit(doc_, error)) {
        doc_.json() = before;
        Say("cannot " + what + ": " + error);
        return false;
    }
    undo_.push_back(std::move(before));
    redo_.clear();
    dirty_ = true;
    proof_.clear();  // a proof is of the level as it was
    routeShown_ = -1;
    Say(what);
    return true;
}

bool Editor::Undo() {
    return StepHistory(undo_, redo_, "undo", "undone");
}

bool Editor::Redo() {
    return StepHistory(redo_, undo_, "redo", "redone");
}

bool Editor::StepHistory(std::vector<Json>& from, std::vector<Json>& to, const char* verb,
                         const char* done) {
    if (from.empty()) {
        Say(std::string("nothing to ") + verb);
        return false;
    }
    to.push_back(doc_.json());
    doc_.json() = std::move(from.back());
    from.pop_back();
    selected_ = {};
    proof_.clear();
    routeShown_ = -1;
    dirty_ = true;
    Say(done);
    return true;
}

bool Editor::Save() {
    auto problems = doc_.Problems();
    if (!problems.empty()) {
        for (auto& p : problems) log::Warn("EDITOR: cannot save ", name_, ": ", p);
        Say("not saved: " + problems.front() +
            (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : ""));
        return false;
    }
    // A level the editor changed is the editor's from now on; one opened and saved as it was
    // stays the same bytes.
    LevelDoc out = doc_;
    if (dirty_) out.MarkEditorSaved();
    std::string error;
    if (!WriteKeepingBackup(file_, out.Text(), error)) {
        Say("not saved: " + error);
        return false;
    }
    bool added = false;
    if (!AddToBuildList(buildList_, name_, added, error)) {
        Say("saved " + file_.string() + ", but the build list was not updated: " + error);
        return false;
    }
    doc_ = std::move(out);
    Say("saved " + file_.string() + (added ? " and added " + name_ + " to the build list" : ""));
    return true;
}

void Editor::Prove(const std::vector<int>& seeds) {
    if (!hooks_.prove) {
        Say("cannot prove here: no bot");
        return;
    }
    auto problems = doc_.Problems();
    if (!problems.empty()) {
        Say("cannot prove: " + problems.front());
        return;
    }
    proof_.clear();
    routeShown_ = -1;
    int won = 0;
    for (int seed : seeds) {
        ProofRun run = hooks_.prove(doc_.Text(), levelNumber(), seed);
        won += run.won;
        std::string line = "prove seed " + std::to_string(seed) + ": " +
                           (run.won ? "won" : "failed") + " t=" + Fixed(run.seconds) +
                           " balls=" + std::to_string(run.collected) + "/" +
                           std::to_string(run.goal) + (run.note.empty() ? "" : " " + run.note);
        log::Info("EDITOR: ", line);
        if (hooks_.say) hooks_.say(line);
        proof_.push_back(run);
    }
    Say("proved: won " + std::to_string(won) + " of " + std::to_string(seeds.size()) + " seeds");
}

std::string Editor::Describe(const Selection& s) const {
    switch (s.kind) {
        case Selection::Kind::Region:
            return doc_.Regions()[size_t(s.id)].name;
        case Selection::Kind::Pocket:
            for (auto& p : doc_.Pockets())
                if (p.number == s.id)
                    return "Pocket " + std::to_string(p.number) + " (" + std::to_string(p.balls) +
                           " balls" + (p.active ? ", awake" : ", asleep") + ")";
            return "Pocket";
        case Selection::Kind::Goal:
            return "Goal";
        case Selection::Kind::FailZone:
            return "Fail Zone";
        case Selection::Kind::None:
            break;
    }
    return "nothing";
}

Editor::Selection Editor::HitTest(glm::vec2 w) const {
    for (auto& p : doc_.Pockets())
        if (glm::length(w - p.centre) <= std::max(p.holeRadius, 0.4f))
            return {Selection::Kind::Pocket, p.number};
    if (auto g = doc_.Goal())
        if (std::abs(w.x - g->centre.x) <= g->width / 2 &&
            std::abs(w.y - g->centre.y) <= g->height / 2)
            return {Selection::Kind::Goal, 0};
    auto regions = doc_.Regions();
    for (size_t r = 0; r < regions.size(); ++r)
        if (std::abs(w.y - regions[r].y) <= regions[r].halfHeight &&
            std::abs(w.x) <= kSandHalfWidth)
            return {Selection::Kind::Region, int(r)};
    if (auto f = doc_.FailZoneY(); f && std::abs(w.y - *f) <= 1)
        return {Selection::Kind::FailZone, 0};
    return {};
}

bool Editor::Press(const std::string& name) {
    auto it = std::find_if(buttons_.begin(), buttons_.end(),
                           [&](const ToolButton& b) { return b.name == name; });
    if (it == buttons_.end()) return false;
    auto pocketEdit = [&](const std::string& what, auto&& f) {
        if (selected_.kind != Selection::Kind::Pocket) {
            Say("select a pocket first");
            return;
        }
        int n = selected_.id;
        for (auto& p : doc_.Pockets())
            if (p.number == n)
                Edit(what + " Pocket " + std::to_string(n),
                     [&](LevelDoc& d, std::string& e) { return f(d, p, e); });
    };
    if (name == "REGION") {
        tool_ = Tool::Region;
        Say("REGION: press where the new region goes");
    } else if (name == "POCKET") {
        tool_ = Tool::Pocket;
        Say("POCKET: press in a region where the pocket goes");
    } else if (name == "GOAL") {
        tool_ = Tool::Goal;
        Say("GOAL: press where the goal container goes");
    } else if (name == "DELETE") {
        Selection s = selected_;
        std::string what = "delete " + Describe(s);
        switch (s.kind) {
            case Selection::Kind::Region:
                Edit(what, [&](LevelDoc& d, std::string& e) { return d.DeleteRegion(s.id, e); });
                break;
            case Selection::Kind::Pocket:
                Edit(what, [&](LevelDoc& d, std::string& e) { return d.DeletePocket(s.id, e); });
                break;
            case Selection::Kind::Goal:
                Edit(what, [&](LevelDoc& d, std::string& e) { return d.DeleteGoal(e); });
                break;
            case Selection::Kind::FailZone:
                Say("the failure zone goes with the goal container: move it instead");
                return true;
            case Selection::Kind::None:
                Say("select something to delete");
                break;
        }
        selected_ = {};
    } else if (name == "DUP") {
        Selection s = selected_;
        if (s.kind == Selection::Kind::Pocket) {
            for (auto& p : doc_.Pockets())
                if (p.number == s.id) {
                    glm::vec2 at = p.centre + glm::vec2(p.centre.x > 0 ? -2.0f : 2.0f, 0);
                    if (Edit("copy " + Describe(s), [&](LevelDoc& d, std::string& e) {
                            return d.DuplicatePocket(s.id, at, e);
                        }))
                        selected_ = {Selection::Kind::Pocket, doc_.Pockets().back().number};
                }
        } else if (s.kind == Selection::Kind::Region) {
            auto regions = doc_.Regions();
            float below = regions.front().y;
            for (auto& r : regions) below = std::min(below, r.y);
            // Neighbours share their outer rows of sand, as the shipped levels stack them.
            float y = below - (2 * regions[size_t(s.id)].halfHeight - 2 * kGrid);
            if (Edit("copy " + Describe(s) + " below the others",
                     [&](LevelDoc& d, std::string& e) { return d.DuplicateRegion(s.id, y, e); }))
                selected_ = {Selection::Kind::Region, int(doc_.Regions().size()) - 1};
        } else {
            Say("select a pocket or a region to copy");
        }
    } else if (name == "ROUTE") {
        if (proof_.empty()) {
            Say("no proof to show: PROVE first");
        } else {
            routeShown_ = (routeShown_ + 1) % int(proof_.size());
            const ProofRun& r = proof_[size_t(routeShown_)];
            Say("the route of seed " + std::to_string(r.seed) + " (" + (r.won ? "won" : "failed") +
                ", " + std::to_string(r.route.size()) + " points)");
        }
    } else if (name == "UNDO") {
        Undo();
    } else if (name == "REDO") {
        Redo();
    } else if (name == "BALLS-" || name == "BALLS+") {
        int step = name == "BALLS+" ? 1 : -1;
        pocketEdit(step > 0 ? "add a ball to" : "take a ball from",
                   [&](LevelDoc& d, const PocketView& p, std::string& e) {
                       return d.SetPocketBalls(p.number, p.balls + step, e);
                   });
    } else if (name == "WAKE") {
        pocketEdit("wake or put to sleep", [](LevelDoc& d, const PocketView& p, std::string& e) {
            return d.SetPocketActive(p.number, !p.active, e);
        });
    } else if (name == "GOAL%-" || name == "GOAL%+") {
        int percent = doc_.GoalPercent() + (name == "GOAL%+" ? 5 : -5);
        Edit("goal " + std::to_string(percent) + " % of the balls",
             [&](LevelDoc& d, std::string& e) { return d.SetGoalPercent(percent, e); });
    } else if (name == "WIDTH-" || name == "WIDTH+") {
        if (auto g = doc_.Goal()) {
            float w = g->width + (name == "WIDTH+" ? 0.2f : -0.2f);
            Edit("the container " + Fixed(w, 1) + " wide",
                 [&](LevelDoc& d, std::string& e) { return d.SetGoalWidth(w, e); });
        } else {
            Say("place the goal container first");
        }
    } else if (name == "CAM-" || name == "CAM+") {
        float offset = doc_.CameraOffset() + (name == "CAM+" ? 0.5f : -0.5f);
        Edit("the camera " + Fixed(offset, 1) + " from the balls",
             [&](LevelDoc& d, std::string& e) { return d.SetCameraOffset(offset, e); });
    } else if (name == "UP" || name == "DOWN") {
        viewCentreY_ += name == "UP" ? 4 : -4;
        Touch();
    } else if (name == "PROVE") {
        Prove({1, 2, 3, 4, 5});
    } else if (name == "PLAY") {
        auto problems = doc_.Problems();
        if (!problems.empty())
            Say("cannot play: " + problems.front());
        else if (hooks_.play)
            hooks_.play(doc_.Text(), levelNumber());
        else
            Say("cannot play here: no window");
    } else if (name == "SAVE") {
        Save();
    }
    return true;
}

void Editor::PointerDown(glm::vec2 c) {
    down_ = true;
    downAt_ = lastAt_ = c;
    pressedButton_ = false;
    dragging_ = {};
    for (auto& b : buttons_)
        if (Inside(b, c)) {
            pressedButton_ = true;
            Press(b.name);
            return;
        }
    glm::vec2 w = ToWorld(c);
    switch (tool_) {
        case Tool::Region:
            tool_ = Tool::None;
            if (Edit("add a region at y " + Fixed(std::round(w.y / kGrid) * kGrid),
                     [&](LevelDoc& d, std::string& e) { return d.AddRegion(w.y, e); }))
                selected_ = HitTest({0, std::round(w.y / kGrid) * kGrid});
            pressedButton_ = true;
            return;
        case Tool::Pocket: {
            tool_ = Tool::None;
            int before = 0;
            for (auto& p : doc_.Pockets()) before = std::max(before, p.number);
            if (Edit("add a pocket of " + std::to_string(kDefaultBalls) + " balls",
                     [&](LevelDoc& d, std::string& e) { return d.AddPocket(w, kDefaultBalls, e); }))
                selected_ = {Selection::Kind::Pocket, before + 1};
            pressedButton_ = true;
            return;
        }
        case Tool::Goal:
            tool_ = Tool::None;
            if (Edit("place the goal container",
                     [&](LevelDoc& d, std::string& e) { return d.PlaceGoal(w, e); }))
                selected_ = {Selection::Kind::Goal, 0};
            pressedButton_ = true;
            return;
        case Tool::None:
            break;
    }
    dragging_ = HitTest(w);
    if (dragging_.kind != Selection::Kind::None) {
        selected_ = dragging_;
        Say("selected " + Describe(selected_));
    }
}

void Editor::PointerMove(glm::vec2 c) {
    if (!down_ || pressedButton_) return;
    if (dragging_.kind == Selection::Kind::None) {
        viewCentreY_ += (c.y - lastAt_.y) / kUnitsPerWorld;  // the level follows the finger
        Touch();
    }
    lastAt_ = c;
}

void Editor::PointerUp(glm::vec2 c) {
    if (!down_) return;
    down_ = false;
    if (pressedButton_ || dragging_.kind == Selection::Kind::None) return;
    glm::vec2 delta = (c - downAt_) / kUnitsPerWorld;
    delta.y = -delta.y;
    if (glm::length(delta) < kGrid / 2) return;  // a press, not a move
    Selection s = dragging_;
    dragging_ = {};
    switch (s.kind) {
        case Selection::Kind::Region: {
            float y = doc_.Regions()[size_t(s.id)].y + delta.y;
            Edit("move " + Describe(s) + " to y " + Fixed(std::round(y / kGrid) * kGrid),
                 [&](LevelDoc& d, std::string& e) { return d.MoveRegion(s.id, y, e); });
            break;
        }
        case Selection::Kind::Pocket:
            for (auto& p : doc_.Pockets())
                if (p.number == s.id) {
                    glm::vec2 to = p.centre + delta;
                    Edit("move Pocket " + std::to_string(s.id),
                         [&](LevelDoc& d, std::string& e) { return d.MovePocket(s.id, to, e); });
                }
            break;
        case Selection::Kind::Goal: {
            glm::vec2 to = doc_.Goal()->centre + delta;
            Edit("move the goal container",
                 [&](LevelDoc& d, std::string& e) { return d.PlaceGoal(to, e); });
            break;
        }
        case Selection::Kind::FailZone: {
            float y = *doc_.FailZoneY() + delta.y;
            Edit("move the failure zone",
                 [&](LevelDoc& d, std::string& e) { return d.MoveFailZone(y, e); });
            break;
        }
        case Selection::Kind::None:
            break;
    }
}

Json Editor::ViewScene() const {
    Json view{{"objects", Json::array()}};
    Json& objects = view["objects"];
    for (const Json& o : doc_.json()["objects"]) {
        if (PlaysOnly(o)) continue;
        Json copy = o;
        if (copy.value("name", std::string()) == "Main Camera") {
            // Straight on, one canvas unit a hundredth of a world unit at the sand.
            float fov = 2 * std::atan(kViewHalfH / kCameraDistance) * 180 / 3.14159265f;
            Json camera = Json::object();
            for (const Json& c : copy["components"])
                if (c.value("type", std::string()) == "Camera") camera = c;
            camera["fieldOfView"] = fov;
            camera.erase("minAspect");
            camera.erase("maxAspect");
            camera.erase("eyeDistanceScale");
            // The balls look for the controller; it stays, switched off, so the view holds still.
            copy["components"] =
                Json::array({camera, Json{{"type", "CameraController"}, {"enabled", false}}});
            copy["position"] = Json::array({0, viewCentreY_, -kCameraDistance});
        }
        // The container and the zone count for a game the view does not run.
        if (copy.contains("components")) {
            Json kept = Json::array();
            for (const Json& c : copy["components"]) {
                std::string type = c.value("type", std::string());
                if (type != "Finish" && type != "FailCollider") kept.push_back(c);
            }
            copy["components"] = kept;
        }
        objects.push_back(copy);
    }
    // The selection, a disc over it.
    switch (selected_.kind) {
        case Selection::Kind::Pocket:
            for (auto& p : doc_.Pockets())
                if (p.number == selected_.id)
                    objects.push_back(Marker("Selection", p.centre,
                                             glm::vec2(2 * p.holeRadius + 0.2f), "sphere"));
            break;
        case Selection::Kind::Goal:
            if (auto g = doc_.Goal())
                objects.push_back(Marker("Selection", g->centre, {g->width, g->height}, "quad"));
            break;
        case Selection::Kind::Region: {
            auto r = doc_.Regions()[size_t(selected_.id)];
            objects.push_back(
                Marker("Selection", {0, r.y}, {2 * kSandHalfWidth, 2 * r.halfHeight}, "quad"));
            break;
        }
        case Selection::Kind::FailZone:
            objects.push_back(
                Marker("Selection", {0, *doc_.FailZoneY()}, {2 * kWallInner, 2}, "quad"));
            break;
        case Selection::Kind::None:
            break;
    }
    if (routeShown_ >= 0 && routeShown_ < int(proof_.size())) {
        // A dot every few points: enough to follow, few enough to draw.
        const auto& route = proof_[size_t(routeShown_)].route;
        for (size_t i = 0; i < route.size(); i += 3)
            objects.push_back(Marker("Route", route[i], glm::vec2(0.22f), "sphere", "Wall"));
    }
    Json canvas{{"name", "Editor Panel"},
                {"components", Json::array({Json{{"type", "Canvas"}}})},
                {"children", Json::array()}};
    Json& children = canvas["children"];
    for (auto& b : buttons_) {
        bool on = (b.name == "REGION" && tool_ == Tool::Region) ||
                  (b.name == "POCKET" && tool_ == Tool::Pocket) ||
                  (b.name == "GOAL" && tool_ == Tool::Goal);
        glm::vec2 inset(6);
        children.push_back(
            Panel(b.name + " Button", b.min + inset, b.max - inset, on ? "#FFB400" : "#2B2D42"));
        children.push_back(Label(b.name, b.min, b.max, b.name, on ? "#2B2D42" : "#FFFFFF", 34));
    }
    // The level's numbers and the last thing said, above the bottom row.
    glm::vec2 top(0, kCanvasH - kBarH - kStatusH), bottom(kCanvasW, kCanvasH - kBarH);
    children.push_back(Panel("Status Back", top, bottom, "#2B2D42CC"));
    std::string facts = name_ + "   balls " + std::to_string(doc_.BallCount()) + "   goal " +
                        std::to_string(doc_.GoalPercent()) +
                        " %   selected: " + Describe(selected_);
    children.push_back(Label("Facts", top + glm::vec2(20, 0), {kCanvasW - 20, top.y + 50}, facts,
                             "#FFFFFF", 30, "MiddleLeft"));
    std::string proof;
    for (auto& r : proof_)
        proof += std::to_string(r.seed) + (r.won ? " won " : " failed ") + Fixed(r.seconds, 1) +
                 "s " + std::to_string(r.collected) + "   ";
    children.push_back(Label("Status", top + glm::vec2(20, 50), {kCanvasW - 20, top.y + 100},
                             status_, "#FFD6A5", 28, "MiddleLeft"));
    children.push_back(Label("Proof", top + glm::vec2(20, 100), {kCanvasW - 20, bottom.y}, proof,
                             "#7BED9F", 28, "MiddleLeft"));
    objects.push_back(canvas);
    return view;
}

}  // namespace dd::editor
