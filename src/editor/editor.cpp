/*
 * Runs the level editor: presses and drags arrive as canvas points, become changes to doc_, and
 * ViewScene builds a scene from the result to draw. Buttons and drags change the level through
 * Edit, which keeps the old JSON for undo, puts it back when the change is refused, and drops a
 * proof that no longer fits. Undo and Redo trade those same snapshots. A proof is a job that moves
 * on as Poll is called. Selections hold numbers or region indexes instead of pointers, so each use
 * looks the thing up in doc_ again.
 */
#include "editor/editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"

namespace dd::editor {
namespace {
constexpr float kBarH = 110;     // a tool bar row
constexpr float kStatusH = 240;  // the status lines and the proof above the bottom row
// Half the height the view shows at the sand, in world units. ViewScene derives the camera's field
// of view from it, and ToWorld uses the same scale, so a press lands on what is drawn under it.
constexpr float kViewHalfH = Editor::kCanvasH / 2 / Editor::kUnitsPerWorld;
constexpr float kCameraDistance = 10;  // the editor's camera from the sand
constexpr int kDefaultBalls = 8;

// The tool bar: three rows at the top (the third follows the selection), one at the bottom.
const std::vector<std::string> kPlaceRow = {"REGION", "POCKET", "GOAL", "SET",
                                            "SPIN",   "SLIDE",  "PEGS", "WALL"};
const std::vector<std::string> kEditRow = {"DELETE", "DUP", "UNDO", "REDO", "UP", "DOWN"};
const std::vector<std::string> kBottomRow = {"PROVE", "ROUTE", "PLAY", "SAVE"};
// Every button the third row can show.
const std::vector<std::string> kContextButtons = {
    "GOAL%-", "GOAL%+", "CAM-",  "CAM+",   "THEME",  "USE",    "BALLS-", "BALLS+", "WAKE",
    "MIN-",   "MIN+",   "MAX-",  "MAX+",   "WIDTH-", "WIDTH+", "KIND",   "SPEED-", "SPEED+",
    "FLIP",   "LONG-",  "LONG+", "RANGE-", "RANGE+", "TURN",   "RANDOM"};

// Shares the canvas width equally, so a shorter row has wider buttons. Each button's right edge is
// worked out by the same product as its neighbour's left edge, which leaves no gap between them.
// `names` must not be empty.
void AddRow(std::vector<ToolButton>& out, const std::vector<std::string>& names, float y) {
    float w = Editor::kCanvasW / float(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        out.push_back({names[i], {w * float(i), y}, {w * float(i + 1), y + kBarH}});
}

// Looks through the whole context list, not just the row on show, so a button that is out of sight
// is still known; PressSelected then answers with what to select first.
bool Known(const std::string& name) {
    for (const auto* row : {&kPlaceRow, &kEditRow, &kBottomRow, &kContextButtons})
        if (std::find(row->begin(), row->end(), name) != row->end()) return true;
    return false;
}

// The left and top edges belong to the button, the right and bottom ones do not, so a point on a
// shared edge hits one button, not two.
bool Inside(const ToolButton& b, glm::vec2 p) {
    return p.x >= b.min.x && p.x < b.max.x && p.y >= b.min.y && p.y < b.max.y;
}

std::string Fixed(double v, int digits = 2) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

// Pivot and anchor are the same corner, so an object's position is where its top-left corner goes.
Json Rect(glm::vec2 min, glm::vec2 max) {
    // Anchored to the canvas's top-left corner; canvas y runs up in positions.
    return Json{{"type", "RectTransform"},
                {"anchorMin", Json::array({0, 1})},
                {"anchorMax", Json::array({0, 1})},
                {"pivot", Json::array({0, 1})},
                {"sizeDelta", Json::array({max.x - min.x, max.y - min.y})}};
}

// Takes corners with y running down from the top of the canvas, as the pointer code has them; the
// position negates y, so a top edge at 300 becomes -300.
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

// Needs no raycast target, because PointerDown finds buttons by their rectangles and not through
// the scene's UI.
Json Panel(const std::string& name, glm::vec2 min, glm::vec2 max, const char* colour) {
    return Json{
        {"name", name},
        {"position", Json::array({min.x, -min.y, 0})},
        {"components",
         Json::array({Rect(min, max),
                      Json{{"type", "UIImage"}, {"color", colour}, {"raycastTarget", false}}})}};
}

// A flat shape over the sand at `at`, `size` as it shows on the sand: it stands nearer the camera
// (at `viewCentre`, looking straight on), so it is drawn that much smaller and nearer the centre.
Json Marker(const std::string& name, glm::vec2 at, glm::vec2 size, const char* mesh,
            float viewCentre, const char* material = "Tool") {
    // With the camera 10 from the sand and the marker lifted 1.5, k is 0.85. A marker for (2, 4)
    // with the view centre at 0 stands at (1.7, 3.4), at 0.85 of its size, and from the camera it
    // covers just the spot meant.
    constexpr float kLift = 1.5f;
    const float k = (kCameraDistance - kLift) / kCameraDistance;
    glm::vec2 axis(0, viewCentre);
    glm::vec2 p = axis + (at - axis) * k;
    return Json{{"name", name},
                {"position", Json::array({p.x, p.y, -kLift})},
                {"scale", Json::array({size.x * k, size.y * k, 0.05})},
                {"components",
                 Json::array({Json{{"type", "MeshFilter"}, {"mesh", mesh}},
                              Json{{"type", "MeshRenderer"}, {"sharedMaterial", material}}})}};
}

// The parts of a level that only play: the editor shows the level still, without them.
bool PlaysOnly(const Json& o) {
    // The list names what stays, so an object of a new kind is hidden from the editor until its
    // name is added here. The ball prefab is ruled out before names are looked at; regions and
    // traps are kept by prefix because they carry numbers.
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
      hooks_(std::move(hooks)) {
    auto regions = doc_.Regions();
    // Opens with the first region a little above the middle of the view. A level without regions
    // keeps the view centre it was given by default.
    if (!regions.empty()) viewCentreY_ = regions.front().y - 4;
    // Uses the members, since the parameters have been moved from. The hooks are already in place
    // too, so hooks_.say can be called before the constructor returns.
    Say("editing " + name_ + " (" + file_.string() + ")");
}

// "lvl 12" gives 12; a name of another form leaves the 0.
int Editor::levelNumber() const {
    int n = 0;
    std::sscanf(name_.c_str(), "lvl %d", &n);
    return n;
}

// Each message replaces the last one in the status line, so when one action speaks several times
// the final call is the one left on show.
void Editor::Say(const std::string& line) {
    status_ = line;
    log::Info("EDITOR: ", line);
    if (hooks_.say) hooks_.say(line);
    Touch();
}

// The middle of the canvas is (0, viewCentreY_) in the world. Canvas y grows downward and world y
// upward, hence the subtraction.
glm::vec2 Editor::ToWorld(glm::vec2 c) const {
    return {(c.x - kCanvasW / 2) / kUnitsPerWorld,
            viewCentreY_ - (c.y - kCanvasH / 2) / kUnitsPerWorld};
}

// The inverse of ToWorld for the current view centre; a change to one needs the same change in the
// other.
glm::vec2 Editor::ToCanvas(glm::vec2 w) const {
    return {w.x * kUnitsPerWorld + kCanvasW / 2,
            (viewCentreY_ - w.y) * kUnitsPerWorld + kCanvasH / 2};
}

// Applies one change as one undo step. True means it was made; on false the level, both histories
// and the proof are as they were, and the status says why. Callers change the selection after a
// true result, since the new object exists from then on.
bool Editor::Edit(const std::string& what,
                  const std::function<bool(LevelDoc&, std::string&)>& edit) {
    // The whole level is copied first, because an edit may have altered part of it before finding
    // that it must refuse.
    Json before = doc_.json();
    std::string error;
    if (!edit(doc_, error)) {
        doc_.json() = before;
        Say("cannot " + what + ": " + error);
        return false;
    }
    undo_.push_back(std::move(before));
    // The redo snapshots continue from a level that this edit has just left behind.
    redo_.clear();
    dirty_ = true;
    StopProof();  // a proof is of the level as it was
    proof_.clear();
    routeShown_ = -1;
    // Comes after StopProof, which may speak as well, so the status line ends on the edit itself.
    Say(what);
    return true;
}

bool Editor::Undo() {
    return StepHistory(undo_, redo_, "undo", "undone");
}

bool Editor::Redo() {
    return StepHistory(redo_, undo_, "redo", "redone");
}

// Serves both directions by swapping the stacks. With snapshots A, B to undo and C as the level,
// undo leaves A to undo, makes B the level and puts C on the redo stack; redo then takes C back
// the same way.
bool Editor::StepHistory(std::vector<Json>& from, std::vector<Json>& to, const char* verb,
                         const char* done) {
    if (from.empty()) {
        Say(std::string("nothing to ") + verb);
        return false;
    }
    to.push_back(doc_.json());
    doc_.json() = std::move(from.back());
    from.pop_back();
    // The number or index selected may not exist in the level brought back, and code that indexes
    // Regions() by it relies on its being there.
    selected_ = {};
    StopProof();
    proof_.clear();
    routeShown_ = -1;
    dirty_ = true;
    Say(done);
    return true;
}

bool Editor::Save() {
    // A level with problems is not written at all. Each problem goes to the log, while the status
    // has room for the first and a count: three problems read "not saved: ... (and 2 more)".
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
    // With a deliver hook the text and bare file name go to it, and neither file_ nor the build
    // list is touched here.
    if (hooks_.deliver) {
        if (!hooks_.deliver(out.Text(), file_.filename().string(), error)) {
            Say("not saved: " + error);
            return false;
        }
        // doc_ takes over the marked copy after the delivery has worked, so a failed save leaves
        // the open level without the mark.
        doc_ = std::move(out);
        Say("saved: " + file_.filename().string() + " is downloading (for content/scenes/)");
        return true;
    }
    if (!WriteKeepingBackup(file_, out.Text(), error)) {
        Say("not saved: " + error);
        return false;
    }
    bool added = false;
    // The level file is already written by now, which is why this message reports the save as well
    // as the failure. `added` tells a level new to the build list from one already in it, for the
    // closing message.
    if (!AddToBuildList(buildList_, name_, added, error)) {
        Say("saved " + file_.string() + ", but the build list was not updated: " + error);
        return false;
    }
    doc_ = std::move(out);
    Say("saved " + file_.string() + (added ? " and added " + name_ + " to the build list" : ""));
    return true;
}

// ---------------------------------------------------------------- proving

namespace {
// A proof job without a thread of its own: each Poll plays one seed to its end in the caller's
// thread and does not return before that.
class SeedAtATime : public ProofJob {
public:
    SeedAtATime(std::function<ProofRun(int)> prove, std::vector<int> seeds)
        : prove_(std::move(prove)), seeds_(std::move(seeds)) {}
    // False arrives together with the last run, so the caller must read `finished` whatever the
    // result. Seeds 1, 2, 3 give three polls with one run each, returning true, true and false; an
    // empty list gives false at once and no run.
    bool Poll(std::vector<ProofRun>& finished) override {
        if (next_ < seeds_.size()) finished.push_back(prove_(seeds_[next_++]));
        return next_ < seeds_.size();
    }

private:
    std::function<ProofRun(int)> prove_;
    std::vector<int> seeds_;
    size_t next_ = 0;
};
}  // namespace

// The job keeps `prove` for as long as it lives, so whatever the function refers to has to outlast
// the job.
std::unique_ptr<ProofJob> ProveSeedAtATime(std::function<ProofRun(int seed)> prove,
                                           std::vector<int> seeds) {
    return std::make_unique<SeedAtATime>(std::move(prove), std::move(seeds));
}

// Silent when no proof is running, so ordinary edits do not report one. Runs already in proof_
// stay; Edit and StepHistory clear them right after this call.
void Editor::StopProof() {
    if (!job_) return;
    job_.reset();
    Say("the proof stopped: the level changed");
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
    // An earlier job is dropped directly rather than by StopProof, whose message would wrongly say
    // that the level had changed.
    job_.reset();
    proof_.clear();
    routeShown_ = -1;
    // Kept apart from proof_.size(), which grows as runs come in; ViewScene divides the one by the
    // other for the progress bar.
    proofTotal_ = int(seeds.size());
    // The job gets the level as text, not doc_, and Edit stops it as soon as that text is out of
    // date.
    job_ = hooks_.prove(doc_.Text(), levelNumber(), seeds);
    Say("proving " + std::to_string(proofTotal_) + " seeds in the background");
}

// Has to be called repeatedly while a proof runs; true means call again. Collects the finished
// runs, keeps them sorted by seed and, when the job reports its end, releases it and says the
// tally.
bool Editor::Poll() {
    if (!job_) return false;
    std::vector<ProofRun> finished;
    bool running = job_->Poll(finished);
    // The line is put together before the run is moved into proof_, as the move may empty its
    // note. A typical line is "prove seed 3: won t=41.20 balls=52/60".
    for (ProofRun& run : finished) {
        std::string line = "prove seed " + std::to_string(run.seed) + ": " +
                           (run.won ? "won" : "failed") + " t=" + Fixed(run.seconds) +
                           " balls=" + std::to_string(run.collected) + "/" +
                           std::to_string(run.goal) + (run.note.empty() ? "" : " " + run.note);
        log::Info("EDITOR: ", line);
        if (hooks_.say) hooks_.say(line);
        proof_.push_back(std::move(run));
    }
    // In seed order, the route shown staying the same seed's.
    int shownSeed = routeShown_ >= 0 ? proof_[size_t(routeShown_)].seed : 0;
    std::sort(proof_.begin(), proof_.end(),
              [](const ProofRun& a, const ProofRun& b) { return a.seed < b.seed; });
    // Sorting can move the run on show, so its index is found again by seed. If seed 4 was shown
    // at index 0 and seed 2 comes in, seed 4 now stands at 1 and so does routeShown_. Seed 0 means
    // that no route is shown, so a real seed must not be 0.
    for (size_t i = 0; i < proof_.size(); ++i)
        if (shownSeed && proof_[i].seed == shownSeed) routeShown_ = int(i);
    if (!finished.empty()) Touch();
    if (running) return true;
    job_.reset();
    // Counts the runs that arrived, which is also the total the message gives.
    int won = int(std::count_if(proof_.begin(), proof_.end(), [](auto& r) { return r.won; }));
    Say("proved: won " + std::to_string(won) + " of " + std::to_string(proof_.size()) + " seeds");
    return false;
}

// ---------------------------------------------------------------- selection

std::optional<TrapView> Editor::SelectedTrap() const {
    // Hands back a copy, so PressSelected can work from the values before an edit while the edit
    // changes the level. Empty when another kind is selected or the number is gone.
    if (selected_.kind != Selection::Kind::Trap) return std::nullopt;
    for (auto& t : doc_.Traps())
        if (t.number == selected_.id) return t;
    return std::nullopt;
}

// `region` is an index and must be valid. HitTest and ViewScene both ask here, so a handle is
// touched where it is drawn: just inside the right edge of the sand, at the height of the region's
// top or bottom.
glm::vec2 Editor::HandleAt(int region, bool top) const {
    auto r = doc_.Regions()[size_t(region)];
    return {kSandHalfWidth - 0.6f, r.y + (top ? r.halfHeight : -r.halfHeight)};
}

// Regions are looked up by index, while pockets, sets and traps are searched for by number and
// fall back to the bare word when it is not found. Edit messages must be built before the edit,
// while the thing described still exists.
std::string Editor::Describe(const Selection& s) const {
    switch (s.kind) {
        case Selection::Kind::Region:
            return doc_.Regions()[size_t(s.id)].name +
                   (doc_.Regions()[size_t(s.id)].randomSet ? " (a random set)" : "");
        case Selection::Kind::RegionTop:
        case Selection::Kind::RegionBottom:
            return doc_.Regions()[size_t(s.id)].name;
        case Selection::Kind::Pocket:
            for (auto& p : doc_.Pockets())
                if (p.number == s.id)
                    return "Pocket " + std::to_string(p.number) + " (" + std::to_string(p.balls) +
                           " balls" + (p.active ? ", awake" : ", asleep") + ", sizes " +
                           Fixed(p.sizeMin) + "-" + Fixed(p.sizeMax) + ")";
            return "Pocket";
        case Selection::Kind::Goal:
            return "Goal";
        case Selection::Kind::FailZone:
            return "Fail Zone";
        case Selection::Kind::Set:
            // Shows the prefab's name from after its first slash. Without a slash, find gives
            // npos, and npos + 1 wraps to 0, so the whole name is shown.
            for (auto& set : doc_.Sets())
                if (set.number == s.id)
                    return "Obstacles " + std::to_string(s.id) + " (" +
                           set.prefab.substr(set.prefab.find('/') + 1) + ")";
            return "Obstacles";
        case Selection::Kind::Trap:
            for (auto& t : doc_.Traps())
                if (t.number == s.id) {
                    std::string what = "Trap " + std::to_string(s.id) + " (" + TrapKindName(t.kind);
                    if (t.kind == TrapKind::Spinner || t.kind == TrapKind::TurnSpinner)
                        what += ", " + Fixed(t.speed, 0) + " deg/s";
                    if (t.kind == TrapKind::Slider)
                        what += ", " + Fixed(t.range) + " each way, " + Fixed(t.period, 1) + " s";
                    if (t.kind == TrapKind::Wall) what += ", " + Fixed(t.angle, 0) + " deg";
                    return what + ")";
                }
            return "Trap";
        case Selection::Kind::None:
            break;
    }
    return "nothing";
}

// The order is the priority, and the first match wins: handles lie over a region's edges and small
// things lie inside regions, so both must be tried before the region that would otherwise take the
// press.
Editor::Selection Editor::HitTest(glm::vec2 w) const {
    constexpr float kHandleReach = 0.45f;
    // Handles count for the selected region alone, the one ViewScene draws them on.
    if (selected_.kind == Selection::Kind::Region)
        for (bool top : {true, false})
            if (glm::length(w - HandleAt(selected_.id, top)) <= kHandleReach)
                return {top ? Selection::Kind::RegionTop : Selection::Kind::RegionBottom,
                        selected_.id};
    // The reach is at least 0.4, so a pocket with a very small hole can still be picked.
    for (auto& p : doc_.Pockets())
        if (glm::length(w - p.centre) <= std::max(p.holeRadius, 0.4f))
            return {Selection::Kind::Pocket, p.number};
    for (auto& t : doc_.Traps())
        if (t.box.Contains(w)) return {Selection::Kind::Trap, t.number};
    for (auto& set : doc_.Sets())
        for (const Box& cave : set.caves)
            if (cave.Contains(w)) return {Selection::Kind::Set, set.number};
    if (auto g = doc_.Goal())
        if (std::abs(w.x - g->centre.x) <= g->width / 2 &&
            std::abs(w.y - g->centre.y) <= g->height / 2)
            return {Selection::Kind::Goal, 0};
    // Neighbouring regions may overlap by their outer rows; there the earlier one in the document
    // is picked.
    auto regions = doc_.Regions();
    for (size_t r = 0; r < regions.size(); ++r)
        if (std::abs(w.y - regions[r].y) <= regions[r].halfHeight &&
            std::abs(w.x) <= kSandHalfWidth)
            return {Selection::Kind::Region, int(r)};
    // Matches within 1 above or below the zone's height at any x, and comes last so that whatever
    // else lies there is picked first.
    if (auto f = doc_.FailZoneY(); f && std::abs(w.y - *f) <= 1)
        return {Selection::Kind::FailZone, 0};
    return {};
}

// ---------------------------------------------------------------- the tool bar

std::vector<std::string> Editor::ContextRow() const {
    // Chooses the third row from the selection. A name added here must also go into
    // kContextButtons, or Press turns it away as unknown. An empty result means that Buttons
    // leaves the row out.
    switch (selected_.kind) {
        case Selection::Kind::Pocket:
            return {"BALLS-", "BALLS+", "WAKE", "MIN-", "MIN+", "MAX-", "MAX+"};
        case Selection::Kind::Goal:
        case Selection::Kind::FailZone:
            return {"WIDTH-", "WIDTH+", "GOAL%-", "GOAL%+"};
        case Selection::Kind::Set:
            return {"KIND"};
        case Selection::Kind::Region:
            return {"RANDOM", "GOAL%-", "GOAL%+", "CAM-", "CAM+", "THEME", "USE"};
        case Selection::Kind::Trap:
            // Pegs have nothing to adjust, and a trap that is no longer found has no kind; both
            // end at the empty row below.
            if (auto t = SelectedTrap()) switch (t->kind) {
                    case TrapKind::Spinner:
                    case TrapKind::TurnSpinner:
                        return {"SPEED-", "SPEED+", "FLIP", "LONG-", "LONG+"};
                    case TrapKind::Slider:
                        return {"SPEED-", "SPEED+", "RANGE-", "RANGE+", "LONG-", "LONG+"};
                    case TrapKind::Wall:
                        return {"LONG-", "LONG+", "TURN"};
                    case TrapKind::Pegs:
                        break;
                }
            return {};
        default:
            return {"GOAL%-", "GOAL%+", "CAM-", "CAM+", "THEME", "USE"};
    }
}

// Worked out afresh on each call, so PointerDown tests the same layout that ViewScene draws for
// the current selection. The rows start at 0, 110 and 220, with the last one against the bottom
// edge.
std::vector<ToolButton> Editor::Buttons() const {
    std::vector<ToolButton> out;
    AddRow(out, kPlaceRow, 0);
    AddRow(out, kEditRow, kBarH);
    if (auto row = ContextRow(); !row.empty()) AddRow(out, row, 2 * kBarH);
    AddRow(out, kBottomRow, kCanvasH - kBarH);
    return out;
}

// The level's own buttons: its goal, camera and themes.
bool Editor::PressLevel(const std::string& name) {
    // New values are not limited here: the document's setter may refuse one, and Edit then
    // restores the level and says why. A button handled in this method returns true even when its
    // edit was refused.
    if (name == "GOAL%-" || name == "GOAL%+") {
        int percent = doc_.GoalPercent() + (name == "GOAL%+" ? 5 : -5);
        Edit("goal " + std::to_string(percent) + " % of the balls",
             [&](LevelDoc& d, std::string& e) { return d.SetGoalPercent(percent, e); });
    } else if (name == "CAM-" || name == "CAM+") {
        float offset = doc_.CameraOffset() + (name == "CAM+" ? 0.5f : -0.5f);
        Edit("the camera " + Fixed(offset, 1) + " from the balls",
             [&](LevelDoc& d, std::string& e) { return d.SetCameraOffset(offset, e); });
    } else if (name == "THEME") {
        // Also keeps the modulo below from dividing by zero.
        if (doc_.ThemeCount() == 0) {
            Say("the level has no themes to choose from");
            return true;
        }
        // Steps through the themes and wraps: with three of them, index 2 is followed by 0. This
        // changes the view alone, so it makes no undo step; USE is the button that edits the
        // level.
        themeShown_ = (themeShown_ + 1) % doc_.ThemeCount();
        Say("theme " + std::to_string(themeShown_ + 1) + " of " +
            std::to_string(doc_.ThemeCount()) + " (" + doc_.ThemeSand(themeShown_) +
            "): " + (doc_.ThemeUsed(themeShown_) ? "one of the level's" : "not the level's") +
            "; USE takes it in or out");
    } else if (name == "USE") {
        // A negative themeShown_ means none has been shown yet, and USE then acts on the first
        // theme.
        int t = std::max(themeShown_, 0);
        bool used = !doc_.ThemeUsed(t);
        Edit(std::string(used ? "use" : "drop") + " theme " + std::to_string(t + 1),
             [&](LevelDoc& d, std::string& e) { return d.SetThemeUsed(t, used, e); });
    } else {
        return false;
    }
    return true;
}

// The buttons that change what is selected.
bool Editor::PressSelected(const std::string& name) {
    // Returns true because the button was understood: Press must stop here rather than go on
    // looking for another handler.
    auto need = [&](const char* what) {
        Say(std::string("select ") + what + " first");
        return true;
    };
    if (name == "BALLS-" || name == "BALLS+" || name == "WAKE" || name == "MIN-" ||
        name == "MIN+" || name == "MAX-" || name == "MAX+") {
        if (selected_.kind != Selection::Kind::Pocket) return need("a pocket");
        int n = selected_.id;
        for (auto& p : doc_.Pockets()) {
            if (p.number != n) continue;
            std::string what = "Pocket " + std::to_string(n);
            if (name == "WAKE") {
                Edit("wake or put to sleep " + what, [&](LevelDoc& d, std::string& e) {
                    return d.SetPocketActive(n, !p.active, e);
                });
            } else if (name == "BALLS-" || name == "BALLS+") {
                int balls = p.balls + (name == "BALLS+" ? 1 : -1);
                Edit(std::to_string(balls) + " balls in " + what,
                     [&](LevelDoc& d, std::string& e) { return d.SetPocketBalls(n, balls, e); });
            } else {
                // The last character gives the direction and the first three the end to move:
                // "MIN+" raises the smallest size by 0.02 and passes the largest on unchanged.
                // Both go to the setter in one call.
                float step = name.back() == '+' ? 0.02f : -0.02f;
                float lo = p.sizeMin + (name.rfind("MIN", 0) == 0 ? step : 0);
                float hi = p.sizeMax + (name.rfind("MAX", 0) == 0 ? step : 0);
                Edit("ball sizes " + Fixed(lo) + " to " + Fixed(hi) + " in " + what,
                     [&](LevelDoc& d, std::string& e) { return d.SetPocketSizes(n, lo, hi, e); });
            }
        }
        return true;
    }
    if (name == "WIDTH-" || name == "WIDTH+") {
        // Asks for a goal in the level, not for a selected one, because the row is offered for the
        // failure zone as well.
        if (auto g = doc_.Goal()) {
            float w = g->width + (name == "WIDTH+" ? 0.2f : -0.2f);
            Edit("the container " + Fixed(w, 1) + " wide",
                 [&](LevelDoc& d, std::string& e) { return d.SetGoalWidth(w, e); });
        } else {
            Say("place the goal container first");
        }
        return true;
    }
    if (name == "RANDOM") {
        if (selected_.kind != Selection::Kind::Region) return need("a region");
        int r = selected_.id;
        // The new value is settled before Edit runs, as both the message and the change depend on
        // it.
        bool random = !doc_.Regions()[size_t(r)].randomSet;
        Edit(Describe(selected_) + (random ? " takes a random obstacle set at the start"
                                           : " takes no random obstacle set"),
             [&](LevelDoc& d, std::string& e) { return d.SetRandomSet(r, random, e); });
        return true;
    }
    if (name == "KIND") {
        if (selected_.kind != Selection::Kind::Set) return need("an obstacle set");
        const auto& names = doc_.SetNames();
        for (auto& set : doc_.Sets())
            if (set.number == selected_.id && !names.empty()) {
                // Takes the next name in the list and wraps: of four names, index 3 is followed by
                // (3 + 1) % 4 = 0. A prefab that is not in the list changes to the first.
                auto at = std::find(names.begin(), names.end(), set.prefab);
                size_t next = at == names.end() ? 0 : size_t(at - names.begin() + 1) % names.size();
                int n = set.number;
                Edit("Obstacles " + std::to_string(n) + " becomes " + names[next],
                     [&](LevelDoc& d, std::string& e) { return d.ChangeSet(n, names[next], e); });
            }
        return true;
    }
    if (name == "SPEED-" || name == "SPEED+" || name == "FLIP" || name == "LONG-" ||
        name == "LONG+" || name == "RANGE-" || name == "RANGE+" || name == "TURN") {
        auto t = SelectedTrap();
        if (!t) return need("an obstacle");
        int n = t->number;
        std::string what = "Trap " + std::to_string(n);
        bool spinner = t->kind == TrapKind::Spinner || t->kind == TrapKind::TurnSpinner;
        bool faster = name == "SPEED+";
        if ((name == "SPEED-" || name == "SPEED+") && spinner) {
            // Changes the size of the speed and puts the sign back, so the buttons mean faster and
            // slower in both directions: -60 becomes -80 with SPEED+ and -40 with SPEED-.
            float speed =
                (std::abs(t->speed) + (faster ? 20.0f : -20.0f)) * (t->speed < 0 ? -1 : 1);
            Edit(what + " turns at " + Fixed(speed, 0) + " deg/s",
                 [&](LevelDoc& d, std::string& e) { return d.SetSpinnerSpeed(n, speed, e); });
        } else if ((name == "SPEED-" || name == "SPEED+") && t->kind == TrapKind::Slider) {
            // A slider is timed by its period, so faster means a shorter one: 4.0 s becomes 3.5 s.
            float period = t->period + (faster ? -0.5f : 0.5f);
            Edit(what + " there and back in " + Fixed(period, 1) + " s",
                 [&](LevelDoc& d, std::string& e) { return d.SetSlider(n, t->range, period, e); });
        } else if (name == "FLIP" && spinner) {
            Edit(what + " turns the other way",
                 [&](LevelDoc& d, std::string& e) { return d.SetSpinnerSpeed(n, -t->speed, e); });
        } else if ((name == "RANGE-" || name == "RANGE+") && t->kind == TrapKind::Slider) {
            // Range and period are set by one call, so the one not being changed is passed on as
            // it is.
            float range = t->range + (name == "RANGE+" ? 0.25f : -0.25f);
            Edit(what + " reaches " + Fixed(range) + " either way",
                 [&](LevelDoc& d, std::string& e) { return d.SetSlider(n, range, t->period, e); });
        } else if ((name == "LONG-" || name == "LONG+") && t->kind != TrapKind::Pegs) {
            float length = t->length + (name == "LONG+" ? 0.2f : -0.2f);
            Edit(what + " " + Fixed(length, 1) + " long",
                 [&](LevelDoc& d, std::string& e) { return d.SetTrapLength(n, length, e); });
        } else if (name == "TURN" && t->kind == TrapKind::Wall) {
            float angle = t->angle + 15;
            Edit(what + " at " + Fixed(angle, 0) + " deg",
                 [&](LevelDoc& d, std::string& e) { return d.SetWallAngle(n, angle, e); });
        } else {
            // Reached when a trap is selected but the button belongs to another kind, such as FLIP
            // on a wall.
            Say(name + " does not apply to a " + TrapKindName(t->kind));
        }
        return true;
    }
    return false;
}

// True means that the name is a button's, not that it did anything; refusals show in the status.
// Tools are tried first, then the buttons for the selection and the level, then the remaining
// commands. Names are compared whole, so "GOAL" and "GOAL%+" do not clash.
bool Editor::Press(const std::string& name) {
    if (!Known(name)) return false;
    const std::pair<const char*, Tool> tools[] = {
        {"REGION", Tool::Region}, {"POCKET", Tool::Pocket}, {"GOAL", Tool::Goal},
        {"SET", Tool::Set},       {"SPIN", Tool::Spinner},  {"SLIDE", Tool::Slider},
        {"PEGS", Tool::Pegs},     {"WALL", Tool::Wall}};
    for (auto& [button, tool] : tools) {
        if (name != button) continue;
        // Pressed again, SET offers the next set and SPIN the other kind of spinner.
        if (tool == Tool::Set && tool_ == Tool::Set && !doc_.SetNames().empty())
            setChoice_ = (setChoice_ + 1) % int(doc_.SetNames().size());
        if (tool == Tool::Spinner && tool_ == Tool::Spinner) turnSpinner_ = !turnSpinner_;
        // Must follow the two tests above, which ask whether this tool was armed already. It stays
        // armed until Place uses it or another tool takes over.
        tool_ = tool;
        std::string what = name == "REGION"   ? "the new region"
                           : name == "POCKET" ? "the pocket (in a region)"
                           : name == "GOAL"   ? "the goal container"
                           : name == "SLIDE"  ? "the slider (in a region)"
                           : name == "PEGS"   ? "the pegs (in a region)"
                           : name == "WALL"   ? "the wall"
                                              : "";
        if (tool == Tool::Set) {
            if (doc_.SetNames().empty()) {
                tool_ = Tool::None;
                Say("SET: there are no obstacle sets to place");
                return true;
            }
            // Brings the choice back inside the list in case the list is shorter than when the
            // choice was made; Place indexes with it unchecked.
            setChoice_ = std::min(setChoice_, int(doc_.SetNames().size()) - 1);
            what = doc_.SetNames()[size_t(setChoice_)] + " (SET again for the next)";
        }
        if (tool == Tool::Spinner)
            what = std::string(turnSpinner_ ? "a spinner turned by its transform"
                                            : "a spinner that pushes the balls") +
                   " (SPIN again for the other kind)";
        Say(name + ": press where " + what + " goes");
        return true;
    }
    if (PressSelected(name) || PressLevel(name)) return true;
    if (name == "DELETE") {
        // Copied along with its description before the edit, because Describe reads the thing from
        // doc_ and it will be gone afterwards.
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
            case Selection::Kind::Set:
                Edit(what, [&](LevelDoc& d, std::string& e) { return d.DeleteSet(s.id, e); });
                break;
            case Selection::Kind::Trap:
                Edit(what, [&](LevelDoc& d, std::string& e) { return d.DeleteTrap(s.id, e); });
                break;
            case Selection::Kind::FailZone:
                // Returns early, so the zone stays selected and can be dragged next.
                Say("the failure zone goes with the goal container: move it instead");
                return true;
            default:
                Say("select something to delete");
                break;
        }
        // After a deletion the old number names nothing, and a region's old index could name the
        // region that followed it. The selection is cleared after a refused deletion too.
        selected_ = {};
    } else if (name == "DUP") {
        Selection s = selected_;
        // Places the copy 2 to the side, towards the middle of the level: x 3 gives 1, x -3 gives
        // -1 and x 0 gives 2.
        auto beside = [](glm::vec2 c) { return c + glm::vec2(c.x > 0 ? -2.0f : 2.0f, 0); };
        if (s.kind == Selection::Kind::Pocket) {
            for (auto& p : doc_.Pockets())
                if (p.number == s.id) {
                    glm::vec2 at = beside(p.centre);
                    // On success the copy is selected as the last pocket in the list, which relies
                    // on new pockets being listed at the end; traps and sets below are handled
                    // alike.
                    if (Edit("copy " + Describe(s), [&](LevelDoc& d, std::string& e) {
                            return d.DuplicatePocket(s.id, at, e);
                        }))
                        selected_ = {Selection::Kind::Pocket, doc_.Pockets().back().number};
                }
        } else if (s.kind == Selection::Kind::Trap) {
            for (auto& t : doc_.Traps())
                if (t.number == s.id) {
                    glm::vec2 at = beside(t.centre);
                    if (Edit("copy " + Describe(s), [&](LevelDoc& d, std::string& e) {
                            return d.DuplicateTrap(s.id, at, e);
                        }))
                        selected_ = {Selection::Kind::Trap, doc_.Traps().back().number};
                }
        } else if (s.kind == Selection::Kind::Set) {
            // Into the region below: a set is made to span its region.
            for (auto& set : doc_.Sets())
                if (set.number == s.id) {
                    auto regions = doc_.Regions();
                    // One region's height less two grid cells, the same spacing that copying a
                    // region uses, so the set lands at the same place within the region below.
                    float step = regions[size_t(set.region)].halfHeight * 2 - 2 * kGrid;
                    glm::vec2 at = set.centre - glm::vec2(0, step);
                    if (Edit("copy " + Describe(s) + " into the region below",
                             [&](LevelDoc& d, std::string& e) {
                                 return d.DuplicateSet(s.id, at, e);
                             }))
                        selected_ = {Selection::Kind::Set, doc_.Sets().back().number};
                }
        } else if (s.kind == Selection::Kind::Region) {
            auto regions = doc_.Regions();
            // Finds the lowest centre by comparing heights, since the list need not run from top
            // to bottom. A selected region guarantees that front() exists. A lowest centre of -12
            // and a half height of 5 put the copy at -22 plus two grid cells.
            float below = regions.front().y;
            for (auto& r : regions) below = std::min(below, r.y);
            // Neighbours share their outer rows of sand, as the shipped levels stack them.
            float y = below - (2 * regions[size_t(s.id)].halfHeight - 2 * kGrid);
            if (Edit("copy " + Describe(s) + " below the others",
                     [&](LevelDoc& d, std::string& e) { return d.DuplicateRegion(s.id, y, e); }))
                selected_ = {Selection::Kind::Region, int(doc_.Regions().size()) - 1};
        } else {
            Say("select a pocket, an obstacle or a region to copy");
        }
    } else if (name == "ROUTE") {
        // Runs can be shown while the proof is still going, as soon as one has come in.
        if (proof_.empty()) {
            Say(job_ ? "no route yet: the proof is still running"
                     : "no proof to show: PROVE first");
        } else {
            // Starts from -1, so the first press shows index 0; after the last run it returns to
            // the first.
            routeShown_ = (routeShown_ + 1) % int(proof_.size());
            const ProofRun& r = proof_[size_t(routeShown_)];
            Say("the route of seed " + std::to_string(r.seed) + " (" + (r.won ? "won" : "failed") +
                ", " + std::to_string(r.route.size()) + " points)");
        }
    } else if (name == "UNDO") {
        Undo();
    } else if (name == "REDO") {
        Redo();
    } else if (name == "UP" || name == "DOWN") {
        // Scrolls the view by 4 world units. The level does not change, so this is not an undo
        // step.
        viewCentreY_ += name == "UP" ? 4 : -4;
        Touch();
    } else if (name == "PROVE") {
        std::vector<int> seeds;
        // Seeds start at 1 because Poll takes 0 for no route on show.
        for (int s = 1; s <= kProofSeeds; ++s) seeds.push_back(s);
        Prove(seeds);
    } else if (name == "PLAY") {
        // Plays the level as it stands in the editor, saved or not, under the same Problems check
        // that Save and Prove make.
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

// ---------------------------------------------------------------- the pointer

void Editor::Place(glm::vec2 w) {
    // The tool is disarmed before anything is tried, so one arming allows one attempt, and after a
    // refusal the button has to be pressed again.
    Tool tool = tool_;
    tool_ = Tool::None;
    // Used for the message and for finding the new region afterwards. AddRegion itself is given
    // the raw height, so the two agree as long as it rounds to the same grid.
    float snappedY = std::round(w.y / kGrid) * kGrid;
    // Shared by the spinner, slider, pegs and wall tools; selects the new trap as the last in the
    // list.
    auto trap = [&](TrapKind kind) {
        if (Edit(std::string("add a ") + TrapKindName(kind),
                 [&](LevelDoc& d, std::string& e) { return d.AddTrap(kind, w, e); }))
            selected_ = {Selection::Kind::Trap, doc_.Traps().back().number};
    };
    switch (tool) {
        case Tool::Region:
            if (Edit("add a region at y " + Fixed(snappedY),
                     [&](LevelDoc& d, std::string& e) { return d.AddRegion(w.y, e); }))
                selected_ = HitTest({0, snappedY});
            break;
        case Tool::Pocket: {
            // AddPocket does not report the new number, so this counts on its being one above the
            // highest: pockets 1, 2 and 5 make the next one 6.
            int before = 0;
            for (auto& p : doc_.Pockets()) before = std::max(before, p.number);
            if (Edit("add a pocket of " + std::to_string(kDefaultBalls) + " balls",
                     [&](LevelDoc& d, std::string& e) { return d.AddPocket(w, kDefaultBalls, e); }))
                selected_ = {Selection::Kind::Pocket, before + 1};
            break;
        }
        case Tool::Goal:
            if (Edit("place the goal container",
                     [&](LevelDoc& d, std::string& e) { return d.PlaceGoal(w, e); }))
                selected_ = {Selection::Kind::Goal, 0};
            break;
        case Tool::Set: {
            // The index is in range because Press clamped it when the tool was armed, and it does
            // not arm SET without any names.
            std::string prefab = doc_.SetNames()[size_t(setChoice_)];
            if (Edit("add " + prefab,
                     [&](LevelDoc& d, std::string& e) { return d.AddSet(prefab, w, e); }))
                selected_ = {Selection::Kind::Set, doc_.Sets().back().number};
            break;
        }
        case Tool::Spinner:
            trap(turnSpinner_ ? TrapKind::TurnSpinner : TrapKind::Spinner);
            break;
        case Tool::Slider:
            trap(TrapKind::Slider);
            break;
        case Tool::Pegs:
            trap(TrapKind::Pegs);
            break;
        case Tool::Wall:
            trap(TrapKind::Wall);
            break;
        case Tool::None:
            break;
    }
}

// Buttons are tried first because they lie over the level, then an armed tool, then a pick.
// Whichever takes the press decides what PointerMove and PointerUp will do with the rest of it.
void Editor::PointerDown(glm::vec2 c) {
    down_ = true;
    downAt_ = lastAt_ = c;
    pressedButton_ = false;
    dragging_ = {};
    for (auto& b : Buttons())
        if (Inside(b, c)) {
            pressedButton_ = true;
            Press(b.name);
            return;
        }
    glm::vec2 w = ToWorld(c);
    if (tool_ != Tool::None) {
        Place(w);
        // Treated like a button press from here on, so that moving the finger before lifting it
        // neither scrolls the view nor drags the new object.
        pressedButton_ = true;
        return;
    }
    // Picks what this press may drag. A handle leaves its region selected, so the handles stay on
    // show, and a press on nothing keeps the selection and lets the drag scroll the view.
    dragging_ = HitTest(w);
    if (dragging_.kind == Selection::Kind::RegionTop ||
        dragging_.kind == Selection::Kind::RegionBottom) {
        Say("drag the " +
            std::string(dragging_.kind == Selection::Kind::RegionTop ? "top" : "bottom") + " of " +
            Describe(dragging_));
    } else if (dragging_.kind != Selection::Kind::None) {
        // Selected as soon as it is pressed, so a press that never turns into a drag still
        // selects.
        selected_ = dragging_;
        Say("selected " + Describe(selected_));
    }
}

// While an object is held this only records the point: the object moves in one step when the
// finger lifts, which makes the whole drag a single undo step.
void Editor::PointerMove(glm::vec2 c) {
    if (!down_ || pressedButton_) return;
    if (dragging_.kind == Selection::Kind::None) {
        // Uses the distance since the last event, so lastAt_ has to be updated each time. A finger
        // moving down raises the view centre, which moves the level down on the canvas with it.
        viewCentreY_ += (c.y - lastAt_.y) / kUnitsPerWorld;  // the level follows the finger
        Touch();
    }
    lastAt_ = c;
}

void Editor::PointerUp(glm::vec2 c) {
    if (!down_) return;
    down_ = false;
    if (pressedButton_ || dragging_.kind == Selection::Kind::None) return;
    // The whole way since PointerDown, turned into world units; y is flipped on the next line
    // because canvas y runs down.
    glm::vec2 delta = (c - downAt_) / kUnitsPerWorld;
    delta.y = -delta.y;
    Selection s = dragging_;
    dragging_ = {};
    if (glm::length(delta) < kGrid / 2) return;  // a press, not a move
    Move(s, delta);
}

// Adds the drag to the position the document holds now and asks for the result in one Edit. `s`
// comes from the HitTest of the same press, so the region, goal or zone that is read here without
// a check was there when the drag began.
void Editor::Move(const Selection& s, glm::vec2 delta) {
    switch (s.kind) {
        case Selection::Kind::Region: {
            float y = doc_.Regions()[size_t(s.id)].y + delta.y;
            Edit("move " + Describe(s) + " to y " + Fixed(std::round(y / kGrid) * kGrid),
                 [&](LevelDoc& d, std::string& e) { return d.MoveRegion(s.id, y, e); });
            break;
        }
        case Selection::Kind::RegionTop:
        case Selection::Kind::RegionBottom: {
            bool top = s.kind == Selection::Kind::RegionTop;
            // Starts from the edge and not the centre: a region at 0 with half height 5 whose top
            // is dragged up by 1 asks for a top at 6.
            float y = HandleAt(s.id, top).y + delta.y;
            Edit(std::string("move the ") + (top ? "top" : "bottom") + " of " + Describe(s),
                 [&](LevelDoc& d, std::string& e) { return d.ResizeRegion(s.id, top, y, e); });
            // The same region, wherever its centre went.
            selected_ = {Selection::Kind::Region, s.id};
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
        case Selection::Kind::Set:
            for (auto& set : doc_.Sets())
                if (set.number == s.id) {
                    glm::vec2 to = set.centre + delta;
                    Edit("move " + Describe(s),
                         [&](LevelDoc& d, std::string& e) { return d.MoveSet(s.id, to, e); });
                }
            break;
        case Selection::Kind::Trap:
            for (auto& t : doc_.Traps())
                if (t.number == s.id) {
                    glm::vec2 to = t.centre + delta;
                    Edit("move " + Describe(s),
                         [&](LevelDoc& d, std::string& e) { return d.MoveTrap(s.id, to, e); });
                }
            break;
        case Selection::Kind::Goal: {
            // The goal exists, because HitTest returns this kind when it has found one. PlaceGoal
            // serves both for putting a new container down and for moving this one.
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

// Builds a new scene from copies, so nothing done for the view gets into the level or its saved
// text. The level's still parts come first, then the selection markers, the dots of a route and
// finally the panel with buttons and status.
Json Editor::ViewScene() const {
    Json view{{"objects", Json::array()}};
    Json& objects = view["objects"];
    for (const Json& o : doc_.json()["objects"]) {
        if (PlaysOnly(o)) continue;
        Json copy = o;
        if (copy.value("name", std::string()) == "Main Camera") {
            // Straight on, one canvas unit a hundredth of a world unit at the sand.
            float fov = 2 * std::atan(kViewHalfH / kCameraDistance) * 180 / 3.14159265f;
            // Starts from the level's own Camera component so that its other settings carry over,
            // and falls back to an empty object if there is none. The camera's remaining
            // components are left out when the list is replaced below.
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
        // The theme THEME shows: the view paints in it alone.
        if (themeShown_ >= 0 && copy.value("name", std::string()) == "Theme")
            if (Json theme = doc_.ThemeOnly(themeShown_); !theme.is_null())
                copy["components"] = Json::array({theme});
        // The container and the zone count for a game the view does not run.
        if (copy.contains("components")) {
            // What stays is copied into a new array, as erasing from the list while walking
            // through it would upset the loop. The object itself remains, so the container can
            // still be seen.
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
            // The disc is 0.2 wider than the hole, so a rim of it shows all round.
            for (auto& p : doc_.Pockets())
                if (p.number == selected_.id)
                    objects.push_back(Marker("Selection", p.centre,
                                             glm::vec2(2 * p.holeRadius + 0.2f), "sphere",
                                             viewCentreY_));
            break;
        case Selection::Kind::Goal:
            if (auto g = doc_.Goal())
                objects.push_back(
                    Marker("Selection", g->centre, {g->width, g->height}, "quad", viewCentreY_));
            break;
        case Selection::Kind::Region: {
            auto r = doc_.Regions()[size_t(selected_.id)];
            objects.push_back(Marker("Selection", {0, r.y}, {2 * kSandHalfWidth, 2 * r.halfHeight},
                                     "quad", viewCentreY_));
            // The handles that drag its top and bottom.
            for (bool top : {true, false})
                objects.push_back(Marker(top ? "Top Handle" : "Bottom Handle",
                                         HandleAt(selected_.id, top), glm::vec2(0.6f), "sphere",
                                         viewCentreY_, "Wall"));
            break;
        }
        case Selection::Kind::Set:
            for (auto& set : doc_.Sets())
                if (set.number == selected_.id)
                    for (const Box& cave : set.caves)
                        objects.push_back(Marker("Selection", cave.Centre(), cave.max - cave.min,
                                                 "quad", viewCentreY_));
            break;
        case Selection::Kind::Trap:
            if (auto t = SelectedTrap())
                objects.push_back(Marker("Selection", t->box.Centre(),
                                         t->box.max - t->box.min + 0.2f, "quad", viewCentreY_));
            break;
        case Selection::Kind::FailZone:
            // Two high, to match the reach of 1 above and below that HitTest gives the zone.
            objects.push_back(Marker("Selection", {0, *doc_.FailZoneY()}, {2 * kWallInner, 2},
                                     "quad", viewCentreY_));
            break;
        default:
            break;
    }
    // The bounds are checked here because routeShown_ is an index into a list that is cleared and
    // filled again between calls.
    if (routeShown_ >= 0 && routeShown_ < int(proof_.size())) {
        // A dot every few points: enough to follow, few enough to draw.
        const auto& route = proof_[size_t(routeShown_)].route;
        // Ten points give dots at 0, 3, 6 and 9.
        for (size_t i = 0; i < route.size(); i += 3)
            objects.push_back(
                Marker("Route", route[i], glm::vec2(0.22f), "sphere", viewCentreY_, "Wall"));
    }
    Json canvas{{"name", "Editor Panel"},
                {"components", Json::array({Json{{"type", "Canvas"}}})},
                {"children", Json::array()}};
    Json& children = canvas["children"];
    // Must give the exact text of the tool's button, as the loop below lights a button by
    // comparing names. The empty string matches none.
    const char* armed = tool_ == Tool::Region    ? "REGION"
                        : tool_ == Tool::Pocket  ? "POCKET"
                        : tool_ == Tool::Goal    ? "GOAL"
                        : tool_ == Tool::Set     ? "SET"
                        : tool_ == Tool::Spinner ? "SPIN"
                        : tool_ == Tool::Slider  ? "SLIDE"
                        : tool_ == Tool::Pegs    ? "PEGS"
                        : tool_ == Tool::Wall    ? "WALL"
                                                 : "";
    for (auto& b : Buttons()) {
        bool on = b.name == armed;
        // The panel is drawn 6 smaller on each side to set the buttons apart, but Inside uses the
        // full rectangle, so a press in the gap between two still counts.
        glm::vec2 inset(6);
        children.push_back(
            Panel(b.name + " Button", b.min + inset, b.max - inset, on ? "#FFB400" : "#2B2D42"));
        // Eight to a row take a smaller type.
        int size = b.max.x - b.min.x < 170 ? 26 : 34;
        children.push_back(Label(b.name, b.min, b.max, b.name, on ? "#2B2D42" : "#FFFFFF", size));
    }
    // The level's numbers and the last thing said, above the bottom row.
    glm::vec2 top(0, kCanvasH - kBarH - kStatusH), bottom(kCanvasW, kCanvasH - kBarH);
    children.push_back(Panel("Status Back", top, bottom, "#2B2D42CC"));
    // The numbers of the themes in use, counted from 1 and run together: the first and third show
    // as "13".
    std::string themes;
    for (int t = 0; t < doc_.ThemeCount(); ++t)
        if (doc_.ThemeUsed(t)) themes += std::to_string(t + 1);
    std::string facts = name_ + "  balls " + std::to_string(doc_.BallCount()) + "  goal " +
                        std::to_string(doc_.GoalPercent()) + "%  themes " + themes + "  " +
                        Describe(selected_);
    children.push_back(Label("Facts", top + glm::vec2(20, 0), {kCanvasW - 20, top.y + 50}, facts,
                             "#FFFFFF", 22, "MiddleLeft"));
    children.push_back(Label("Status", top + glm::vec2(20, 50), {kCanvasW - 20, top.y + 100},
                             status_, "#FFD6A5", 22, "MiddleLeft"));
    // The proof: a bar that fills as seeds finish, then a cell per seed, green won, red failed.
    float barTop = top.y + 104;
    // The first part keeps the division below from meeting a zero. The second hides the bar once
    // an edit has cleared the proof, since proofTotal_ keeps its value.
    if (proofTotal_ > 0 && (job_ || !proof_.empty())) {
        // Three runs of twelve give 0.25, which fills a quarter of the bar.
        float share = float(proof_.size()) / float(proofTotal_);
        children.push_back(
            Panel("Progress Back", {20, barTop}, {kCanvasW - 20, barTop + 14}, "#4A4E69"));
        children.push_back(Panel("Progress", {20, barTop},
                                 {20 + (kCanvasW - 40) * share, barTop + 14}, "#7BED9F"));
    }
    constexpr int kPerRow = 5;
    // The cells start 126 below the top of the status panel, so its height of 240 holds two rows
    // of 50, ten seeds. More seeds than that need a higher kStatusH or smaller cells.
    const float cellW = (kCanvasW - 40) / kPerRow, cellH = 50;
    for (size_t i = 0; i < proof_.size(); ++i) {
        const ProofRun& r = proof_[i];
        // Fills row by row: index 7 goes to column 7 % 5 = 2 of row 7 / 5 = 1. As proof_ is sorted
        // by seed, a cell can move while other runs are still coming in.
        glm::vec2 at(20 + cellW * float(i % kPerRow), barTop + 22 + cellH * float(i / kPerRow));
        glm::vec2 end = at + glm::vec2(cellW - 6, cellH - 6);
        // Reads like "7: 41.3s 52/60": the seed, its time, and the balls collected out of the
        // goal.
        std::string cell = std::to_string(r.seed) + ": " + Fixed(r.seconds, 1) + "s " +
                           std::to_string(r.collected) + "/" + std::to_string(r.goal);
        children.push_back(Panel("Seed " + std::to_string(r.seed) + " Back", at, end,
                                 r.won ? "#2E7D4F" : "#A23B3B"));
        children.push_back(Label("Seed " + std::to_string(r.seed), at, end, cell, "#FFFFFF", 24));
    }
    // Has to come after the last child is added, because this stores a copy and later changes to
    // `children` would not reach the view.
    objects.push_back(canvas);
    return view;
}

}  // namespace dd::editor
