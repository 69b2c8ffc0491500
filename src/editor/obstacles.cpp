// The level document's obstacles: obstacle sets (prefab instances inside a region) and single
// obstacles ("Trap N" with its cave), the regions' heights, the pockets' ball sizes and the
// theme's candidates.
#include <algorithm>
#include <cmath>
#include <optional>

#include "editor/doc_json.h"
#include "editor/level_doc.h"
#include "platform/core/read_file.h"

namespace dd::editor {
using namespace json;
namespace {
constexpr double kCaveMargin = 0.2;   // between a bar's sweep and its cave's edge
constexpr double kSliderCaveH = 0.9;  // a slider's cave is this tall
constexpr double kStampShare = 0.7;   // a stamp cuts 0.7 of its radius or size
// Heights in rows of sand. The height works out as (rows - 1) x scale, so at the default scale of
// 0.25 these limits are 1.75 and 63.75 world units.
constexpr int kMinRegionRows = 8, kMaxRegionRows = 256;
// 4 MiB, the cap TakeObstacleSets passes to the reader for each prefab file.
constexpr std::size_t kMaxPrefabBytes = 4u << 20;
// Parallel lists in the theme component: entry i of each belongs to candidate i, so ThemeOnly and
// SetThemeUsed pick from them with the same index.
const char* const kThemeFields[] = {"sandColors", "wallColors", "sandWallColors", "bgColors"};

// The number in a name such as "Trap 12", or 0 when the name does not fit, so callers test the
// result as a yes or no and a number of 0 counts as no match. The rest must be digits to its end:
// "Trap 12 Cave" gives 0, which keeps a cave from being taken for a trap.
int NumberAfter(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return 0;
    std::string rest = name.substr(prefix.size());
    // More than six digits are refused as well, which keeps std::stoi below from overflowing and
    // throwing.
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        rest.size() > 6)
        return 0;
    return std::stoi(rest);
}

// The cutter type may be stored as a name or as a number, and both forms are accepted. A stamp
// without the field counts as round.
bool IsRectangle(const Json& stamp) {
    auto it = stamp.find("cutterType");
    if (it == stamp.end()) return false;
    return (it->is_string() && it->get<std::string>() == "Rectangle") ||
           (it->is_number() && it->get<int>() == 1);
}

// The hole a stamp object cuts, in the frame `origin` is the world position of.
std::optional<Box> CaveBox(const Json& object, glm::dvec2 origin) {
    // Pieces that cut nothing give no box, so callers can run this over all the children of a
    // prefab and keep what comes back.
    const Json* stamp = Component(object, "Stamp");
    if (!stamp) return std::nullopt;
    // The object's own position is added to `origin` as it stands; no rotation or scale of a
    // parent is applied.
    glm::dvec2 c = origin + glm::dvec2(Coord(object, 0), Coord(object, 1));
    glm::dvec2 half;
    if (IsRectangle(*stamp)) {
        double w = 1, h = 1;
        if (auto it = stamp->find("size"); it != stamp->end() && it->is_array() && it->size() == 2)
            w = (*it)[0].get<double>(), h = (*it)[1].get<double>();
        // A turned rectangle is reported as the upright box around it. A 2 x 1 stamp cuts 1.4 x
        // 0.7, so its half sizes are 0.7 and 0.35; at 90 degrees they swap to 0.35 and 0.7.
        double a = Coord(object, 2, "rotation") * 3.14159265358979 / 180;
        double hw = w * kStampShare / 2, hh = h * kStampShare / 2;
        half = {std::abs(std::cos(a)) * hw + std::abs(std::sin(a)) * hh,
                std::abs(std::sin(a)) * hw + std::abs(std::cos(a)) * hh};
    } else {
        // A round hole needs no rotation. With no radius in the stamp, 1 is taken and the hole's
        // radius is 0.7.
        double r = stamp->value("radius", 1.0) * kStampShare;
        half = {r, r};
    }
    return Box{glm::vec2(c - half), glm::vec2(c + half)};
}

// The first object among `roots`' children with a component of `type`.
Json FindPiece(const std::vector<Json>& roots, const char* type, const char* name = nullptr) {
    // Searches by component when `type` is given and by exact name when it is null. Roots are
    // tried in order and their direct children alone, so with several matches the earliest set
    // supplies the piece.
    for (const Json& root : roots)
        for (const Json& c : root.value("children", Json::array()))
            if (type ? HasComponent(c, type) : c.value("name", std::string()) == name) return c;
    // Becomes a null Json, which AddTrap tests for before it copies a piece.
    return nullptr;
}

// The object a trap's bar is: its spinner, slider or wall.
Json* Bar(Json& trap) {
    // The result points into `trap` and lasts until that object or its children are changed or
    // moved. Null means there is no bar, as with pegs.
    if (!trap.contains("children")) return nullptr;
    // Moving bars are known by the component that drives them. A wall has had those components
    // stripped by AddTrap, so its name is what identifies it.
    for (Json& c : trap["children"])
        if (HasComponent(c, "Rotating") || HasComponent(c, "Rotateobject") ||
            HasComponent(c, "Shuttle") || c.value("name", std::string()) == "Wall")
            return &c;
    return nullptr;
}

// The small tolerance lets a value sitting on a limit pass after float rounding.
bool InRange(double v, double lo, double hi) {
    return v >= lo - 1e-6 && v <= hi + 1e-6;
}
}  // namespace

const char* TrapKindName(TrapKind kind) {
    switch (kind) {
        case TrapKind::Spinner:
            return "spinner";
        case TrapKind::TurnSpinner:
            return "turning spinner";
        case TrapKind::Slider:
            return "slider";
        case TrapKind::Pegs:
            return "pegs";
        case TrapKind::Wall:
            return "wall";
    }
    // Reached when the value is none of the enumerators, so the caller still gets a printable
    // word.
    return "obstacle";
}

// ---------------------------------------------------------------- the shipped sets

bool LevelDoc::TakeObstacleSets(const std::filesystem::path& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // When the folder cannot be opened the loop above runs zero times and this is where it shows.
    // The old sets have not been cleared yet, so they stay in use.
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting fixes the order of SetNames() and also which set
    // FindPiece takes each piece from.
    std::sort(files.begin(), files.end());
    // From here a bad file ends the load part way: the sets before it are listed, while the single
    // obstacle pieces keep their earlier values because they are assigned after the loop.
    setNames_.clear();
    setRoots_.clear();
    for (const fs::path& f : files) {
        std::string text, why;
        if (!ReadRegularFile(f, kMaxPrefabBytes, text, why)) {
            error = f.string() + ": " + why;
            return false;
        }
        // Parsing with exceptions off gives a discarded value for broken JSON, which the test
        // below turns into an ordinary error.
        Json prefab = Json::parse(text, nullptr, false);
        if (prefab.is_discarded() || !prefab.is_object() || !prefab.contains("objects") ||
            !prefab["objects"].is_array() || prefab["objects"].empty()) {
            error = f.string() + ": not a prefab";
            return false;
        }
        // The name joins the folder's own name and the file's stem, the form the "prefab" field of
        // a placed set holds, so Sets() can look it up by plain comparison.
        setNames_.push_back(folder.filename().string() + "/" + f.stem().string());
        // The first object is taken as the prefab's root. It is pushed together with the name
        // because Sets() uses a name's position to index this list.
        setRoots_.push_back(prefab["objects"][0]);
    }
    // Each piece is the first match in file name order, or null when no set has one. The name test
    // is exact, so "Cavity" does not pick up a "Round Cavity".
    peg_ = FindPiece(setRoots_, "CircleCollider2D");
    spinner_ = FindPiece(setRoots_, "Rotating");
    turnSpinner_ = FindPiece(setRoots_, "Rotateobject");
    roundCave_ = FindPiece(setRoots_, nullptr, "Round Cavity");
    longCave_ = FindPiece(setRoots_, nullptr, "Cavity");
    return true;
}

// ---------------------------------------------------------------- views

std::vector<SetView> LevelDoc::Sets() const {
    std::vector<SetView> out;
    auto regions = Regions();
    for (size_t r = 0; r < regions.size(); ++r) {
        const Json& region = Objects()[size_t(regions[r].index)];
        for (const Json& c : region.value("children", Json::array())) {
            int n = NumberAfter(c.value("name", std::string()), "Obstacles ");
            // A child counts as a set when it has both the numbered name and a prefab reference;
            // SetObject asks for the same two things.
            if (!n || !c.contains("prefab")) continue;
            // A set's y is stored relative to its region and is turned into world height here. Its
            // x is used as stored, matching what PutInRegion writes.
            SetView v{n,
                      int(r),
                      c.value("prefab", std::string()),
                      {float(Coord(c, 0)), float(regions[r].y + Coord(c, 1))},
                      {}};
            // The placed object holds just a reference, so the caves come from the loaded prefab's
            // children, offset by the set's centre. An unknown prefab still gives a view, with no
            // caves.
            auto known = std::find(setNames_.begin(), setNames_.end(), v.prefab);
            if (known != setNames_.end())
                for (const Json& piece :
                     setRoots_[size_t(known - setNames_.begin())].value("children", Json::array()))
                    if (auto box = CaveBox(piece, glm::dvec2(v.centre))) v.caves.push_back(*box);
            out.push_back(v);
        }
    }
    // Found region by region, in child order, so they are put in number order for the caller.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.number < b.number; });
    return out;
}

std::vector<TrapView> LevelDoc::Traps() const {
    std::vector<TrapView> out;
    auto regions = Regions();
    for (const Json& o : Objects()) {
        int n = NumberAfter(o.value("name", std::string()), "Trap ");
        if (!n) continue;
        // Starts out as pegs in no region. A trap in which no bar is found below keeps that kind.
        TrapView t{n, TrapKind::Pegs, {float(Coord(o, 0)), float(Coord(o, 1))}, {}, -1, 0, 0, 0, 0,
                   0};
        // Bar takes a non-const object because the edits write through it. Here the result is held
        // as const and just read.
        if (const Json* bar = Bar(const_cast<Json&>(o))) {
            // A bar's length is its x scale, the same value SetTrapLength writes.
            t.length = float(Coord(*bar, 0, "scale", 1));
            if (const Json* r = Component(*bar, "Rotating")) {
                t.kind = TrapKind::Spinner;
                t.speed = r->value("speed", 0.0f);
            } else if (const Json* r = Component(*bar, "Rotateobject")) {
                // This component keeps direction apart from speed, so the two are folded into one
                // signed number: 90 with "clockwise" reads as -90. SetSpinnerSpeed splits it
                // again.
                t.kind = TrapKind::TurnSpinner;
                t.speed = r->value("speed", 0.0f) *
                          (r->value("direction", std::string()) == "clockwise" ? -1 : 1);
            } else if (const Json* s = Component(*bar, "Shuttle")) {
                t.kind = TrapKind::Slider;
                t.range = s->value("range", 0.0f);
                t.period = s->value("period", 1.0f);
            } else {
                t.kind = TrapKind::Wall;
                t.angle = float(Coord(*bar, 2, "rotation"));
                // The upright box around the turned bar. A 2 x 0.25 wall has half sizes 1 and
                // 0.125 when level, and 0.125 and 1 at 90 degrees.
                double a = t.angle * 3.14159265358979 / 180;
                double hw = t.length / 2, hh = Coord(*bar, 1, "scale", 1) / 2;
                glm::vec2 half(float(std::abs(std::cos(a)) * hw + std::abs(std::sin(a)) * hh),
                               float(std::abs(std::sin(a)) * hw + std::abs(std::cos(a)) * hh));
                t.box = {t.centre - half, t.centre + half};
                // A wall has no cave to tell its region, so its centre's height decides. It may
                // stand outside the sand, which gives -1.
                t.region = RegionAt(t.centre.y);
            }
        }
        // Trap and cave are tied by name alone: the trap is a top-level object, the cave a child
        // of a region. The region that holds the cave becomes the trap's region.
        std::string cave = "Trap " + std::to_string(n) + " Cave";
        for (size_t r = 0; r < regions.size(); ++r)
            for (const Json& c :
                 Objects()[size_t(regions[r].index)].value("children", Json::array()))
                if (c.value("name", std::string()) == cave)
                    if (auto box = CaveBox(c, {0, regions[r].y})) {
                        t.box = *box;
                        t.region = int(r);
                    }
        // Pegs whose cave was not found would have an empty box at the origin, so they get a 1 x 1
        // box around their centre.
        if (t.kind == TrapKind::Pegs && t.region < 0) t.box = {t.centre - 0.5f, t.centre + 0.5f};
        out.push_back(t);
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.number < b.number; });
    return out;
}

// The pointer goes into the document, so adding or erasing objects or children can leave it
// dangling; copy what is needed before such an edit. `regionOut` is written just when the set is
// found.
Json* LevelDoc::SetObject(int number, int* regionOut) {
    auto regions = Regions();
    std::string name = "Obstacles " + std::to_string(number);
    for (size_t r = 0; r < regions.size(); ++r)
        if (Json* c = Child(Objects()[size_t(regions[r].index)], name);
            c && c->contains("prefab")) {
            if (regionOut) *regionOut = int(r);
            return c;
        }
    return nullptr;
}

// The same lifetime rule as SetObject: an insert into or erase from "objects" can invalidate the
// result.
Json* LevelDoc::TrapObject(int number) {
    int i = IndexOf("Trap " + std::to_string(number));
    return i < 0 ? nullptr : &Objects()[size_t(i)];
}

// Searches the regions' children, not the trap, since a cave must be a child of the region whose
// sand it cuts. Null is normal for a wall.
Json* LevelDoc::TrapCave(int number, int* regionOut) {
    auto regions = Regions();
    std::string name = "Trap " + std::to_string(number) + " Cave";
    for (size_t r = 0; r < regions.size(); ++r)
        if (Json* c = Child(Objects()[size_t(regions[r].index)], name)) {
            if (regionOut) *regionOut = int(r);
            return c;
        }
    return nullptr;
}

// One past the highest number in use, and gaps are not refilled: with traps 1 and 4 the next is 5.
// The first is 1, because NumberAfter uses 0 for no match.
int LevelDoc::NextTrapNumber() const {
    int n = 1;
    for (auto& t : Traps()) n = std::max(n, t.number + 1);
    return n;
}

int LevelDoc::NextSetNumber() const {
    int n = 1;
    for (auto& s : Sets()) n = std::max(n, s.number + 1);
    return n;
}

bool LevelDoc::PutInRegion(Json object, glm::vec2 at, const std::string& what, std::string& error) {
    // Snapped before the region is looked up, so the region chosen is the one holding the final
    // position.
    glm::dvec2 p{Snap(at.x), Snap(at.y)};
    int region = RegionAt(p.y);
    // Returns before anything is written, so a refused placement leaves the document as this call
    // found it. Callers that removed something first must restore it themselves.
    if (region < 0) {
        error = what + " goes into a sand region: there is none at y " + Num(p.y);
        return false;
    }
    Json& r = *RegionObject(region);
    SetCoord(object, 0, p.x);
    // Children store y relative to their region: for a region at y -5, a world height of -3.5 is
    // stored as 1.5.
    SetCoord(object, 1, p.y - Coord(r, 1));
    if (!r.contains("children")) r["children"] = Json::array();
    // Appending may move the region's other children in memory, so pointers to them from before
    // this call are no longer valid.
    r["children"].push_back(std::move(object));
    return true;
}

// ---------------------------------------------------------------- obstacle sets

bool LevelDoc::AddSet(const std::string& prefab, glm::vec2 at, std::string& error) {
    if (std::find(setNames_.begin(), setNames_.end(), prefab) == setNames_.end()) {
        error = "no obstacle set '" + prefab + "'";
        return false;
    }
    // The position is a placeholder that PutInRegion overwrites in x and y; z stays 0.
    return PutInRegion(Json{{"prefab", prefab},
                            {"name", "Obstacles " + std::to_string(NextSetNumber())},
                            {"position", Json::array({0, 0, 0})}},
                       at, "an obstacle set", error);
}

bool LevelDoc::DeleteSet(int number, std::string& error) {
    // SetObject fills this in when it finds the set, and the child is then erased from that region
    // by name.
    int region = -1;
    if (!SetObject(number, &region)) {
        error = "no obstacle set " + std::to_string(number);
        return false;
    }
    EraseChild(*RegionObject(region), "Obstacles " + std::to_string(number));
    return true;
}

bool LevelDoc::MoveSet(int number, glm::vec2 to, std::string& error) {
    Json* set = SetObject(number);
    if (!set) {
        error = "no obstacle set " + std::to_string(number);
        return false;
    }
    // The set is copied out because DeleteSet invalidates `set`. The whole document is saved too,
    // since by the time PutInRegion can refuse, the original is already gone.
    Json saved = root_, copy = *set;
    // Removing and adding again lets the set change region when `to` lies in another one. It ends
    // up last among its region's children.
    if (DeleteSet(number, error) && PutInRegion(copy, to, "an obstacle set", error)) return true;
    root_ = saved;
    return false;
}

bool LevelDoc::DuplicateSet(int number, glm::vec2 at, std::string& error) {
    Json* set = SetObject(number);
    if (!set) {
        error = "no obstacle set " + std::to_string(number);
        return false;
    }
    Json copy = *set;
    // The copy needs its own number because sets are found by name. The prefab and any other
    // fields carry over.
    copy["name"] = "Obstacles " + std::to_string(NextSetNumber());
    return PutInRegion(copy, at, "an obstacle set", error);
}

bool LevelDoc::ChangeSet(int number, const std::string& prefab, std::string& error) {
    Json* set = SetObject(number);
    if (!set) {
        error = "no obstacle set " + std::to_string(number);
        return false;
    }
    // Checked before the write, so a refused change leaves the set alone. On success just the
    // reference changes; number and position stay.
    if (std::find(setNames_.begin(), setNames_.end(), prefab) == setNames_.end()) {
        error = "no obstacle set '" + prefab + "'";
        return false;
    }
    (*set)["prefab"] = prefab;
    return true;
}

// ---------------------------------------------------------------- single obstacles

void LevelDoc::FitCave(int number) {
    Json* trap = TrapObject(number);
    Json* cave = TrapCave(number);
    Json* bar = trap ? Bar(*trap) : nullptr;
    // Pegs have no bar and a wall has no cave, so both stop here, and pegs keep the cave size
    // AddTrap gave them.
    if (!cave || !bar) return;
    Json* stamp = Component(*cave, "Stamp");
    if (!stamp) return;
    // The hole wanted is worked out first and then divided by the share a stamp cuts, the reverse
    // of CaveBox. A spinner 2.2 long needs a hole of radius 1.1 + 0.2 = 1.3, so its stamp radius
    // is about 1.857.
    double length = Coord(*bar, 0, "scale", 1);
    if (const Json* shuttle = Component(*bar, "Shuttle")) {
        // The bar plus its reach on both sides plus the margins: length 1.4 and range 1.6 give 1.4
        // + 3.2 + 0.4 = 5, stored as a stamp about 7.143 wide.
        double w = length + 2 * shuttle->value("range", 0.0) + 2 * kCaveMargin;
        (*stamp)["size"] = Json::array({Clean(w / kStampShare), Clean(kSliderCaveH / kStampShare)});
    } else if (!IsRectangle(*stamp)) {
        (*stamp)["radius"] = Clean((length / 2 + kCaveMargin) / kStampShare);
    }
}

bool LevelDoc::AddTrap(TrapKind kind, glm::vec2 at, std::string& error) {
    // Sliders and walls are also built from the pushing spinner, with its components changed
    // further down.
    const Json& bar = kind == TrapKind::TurnSpinner ? turnSpinner_ : spinner_;
    bool round = kind == TrapKind::Spinner || kind == TrapKind::TurnSpinner;
    // The shared pieces are required whatever the kind, so a wall is refused too when, say, no peg
    // was found.
    if (bar.is_null() || peg_.is_null() || roundCave_.is_null() || longCave_.is_null()) {
        error = "no obstacle pieces to copy: the shipped obstacle sets are missing";
        return false;
    }
    glm::dvec2 p{Snap(at.x), Snap(at.y)};
    int region = RegionAt(p.y);
    // Tested before the trap is inserted, because PutInRegion would refuse the cave after the trap
    // was already in the document. Walls need no cave and may go anywhere.
    if (region < 0 && kind != TrapKind::Wall) {
        error = std::string("a ") + TrapKindName(kind) +
                " goes into a sand region: there is none at y " + Num(p.y);
        return false;
    }
    int n = NextTrapNumber();
    std::string name = "Trap " + std::to_string(n);
    Json inside = Json::array();
    // Copies a shipped piece and replaces its name, position and scale; its components come along
    // unchanged. The position is relative to the trap.
    auto piece = [](const Json& from, const char* name, double x, double y, Json scale) {
        Json o = from;
        o["name"] = name;
        o["position"] = Json::array({x, y, 0});
        o["scale"] = std::move(scale);
        return o;
    };
    switch (kind) {
        case TrapKind::Spinner:
        case TrapKind::TurnSpinner:
            inside.push_back(piece(bar, "Spinner", 0, 0, Json::array({2.2, 0.18, 0.4})));
            break;
        case TrapKind::Slider: {
            // The pushing spinner's body, slid from side to side instead of turned.
            Json slider = piece(bar, "Slider", 0, 0, Json::array({1.4, 0.22, 0.4}));
            for (Json& c : slider["components"])
                if (c.value("type", std::string()) == "Rotating")
                    c = Json{{"type", "Shuttle"}, {"range", 1.6}, {"period", 3.0}};
            inside.push_back(slider);
            break;
        }
        case TrapKind::Pegs:
            // Three pegs at x -1, 0 and 1, the middle one 0.2 below the trap's centre and the
            // outer two 0.2 above it.
            for (int i = 0; i < 3; ++i)
                inside.push_back(piece(peg_, ("Peg " + std::to_string(i + 1)).c_str(), i - 1.0,
                                       i == 1 ? -0.2 : 0.2, Json::array({0.4, 0.4, 0.4})));
            break;
        case TrapKind::Wall: {
            // A bar the sand holds: no body, nothing moves it, the tool cannot dig it away.
            Json wall = piece(bar, "Wall", 0, 0, Json::array({2.0, 0.25, 0.4}));
            // The component list is rebuilt without the body and the turning components, and the
            // renderer is given the wall material. Whatever else the spinner carried is kept.
            Json kept = Json::array();
            for (Json c : wall["components"]) {
                std::string type = c.value("type", std::string());
                if (type == "Rigidbody2D" || type == "Rotating" || type == "Rotateobject") continue;
                if (type == "MeshRenderer") c["sharedMaterial"] = "Wall";
                kept.push_back(c);
            }
            wall["components"] = kept;
            inside.push_back(wall);
            break;
        }
    }
    Json trap{{"name", name}, {"position", Json::array({p.x, p.y, 0})}, {"children", inside}};
    // After the last trap, or after the regions: where the content tools put them.
    int at_ = -1;
    // The scan runs to the end, so the last trap or region decides the place, whichever comes
    // later.
    for (size_t i = 0; i < Objects().size(); ++i)
        if (NumberAfter(Objects()[i].value("name", std::string()), "Trap ") ||
            HasComponent(Objects()[i], "RegionGenerator"))
            at_ = int(i) + 1;
    // With no region or trap in the level the object goes at the end. A wall is the one kind that
    // gets this far without a region.
    if (at_ < 0) at_ = int(Objects().size());
    Objects().insert(Objects().begin() + at_, trap);
    if (kind != TrapKind::Wall) {
        Json cave = round ? roundCave_ : longCave_;
        cave["name"] = name + " Cave";
        // Sized here because FitCave skips pegs. The hole is 3.4 x 1.4, wide enough for pegs at -1
        // to 1 with space around them.
        if (kind == TrapKind::Pegs)
            (*Component(cave, "Stamp"))["size"] =
                Json::array({Clean(3.4 / kStampShare), Clean(1.4 / kStampShare)});
        if (!PutInRegion(cave, glm::vec2(p), "its cave", error)) return false;
        // Comes last because it looks up both the trap and its cave in the document and does
        // nothing when either is missing.
        FitCave(n);
    }
    return true;
}

bool LevelDoc::DeleteTrap(int number, std::string& error) {
    int i = IndexOf("Trap " + std::to_string(number));
    if (i < 0) {
        error = "no obstacle " + std::to_string(number);
        return false;
    }
    Objects().erase(Objects().begin() + i);
    // The cave is looked up after the erase, which shifts the later objects, so the region found
    // matches the list as it now stands. A trap without a cave is complete at this point.
    int region = -1;
    if (TrapCave(number, &region))
        EraseChild(*RegionObject(region), "Trap " + std::to_string(number) + " Cave");
    return true;
}

bool LevelDoc::MoveTrap(int number, glm::vec2 to, std::string& error) {
    Json* trap = TrapObject(number);
    if (!trap) {
        error = "no obstacle " + std::to_string(number);
        return false;
    }
    glm::dvec2 p{Snap(to.x), Snap(to.y)};
    // Taken before the trap's coordinates are written, so a cave that cannot be placed puts the
    // trap back as well.
    Json saved = root_;
    int from = -1;
    Json* cave = TrapCave(number, &from);
    SetCoord(*trap, 0, p.x);
    SetCoord(*trap, 1, p.y);
    // Without a cave no region is needed, so a wall can be moved to any height.
    if (!cave) return true;
    // Copied before the erase that invalidates `cave`. Placing it afresh also hands it to another
    // region when the move crosses into one.
    Json moved = *cave;
    EraseChild(*RegionObject(from), moved.value("name", std::string()));
    if (PutInRegion(moved, glm::vec2(p), "its cave", error)) return true;
    root_ = saved;
    return false;
}

bool LevelDoc::DuplicateTrap(int number, glm::vec2 at, std::string& error) {
    Json* trap = TrapObject(number);
    if (!trap) {
        error = "no obstacle " + std::to_string(number);
        return false;
    }
    int n = NextTrapNumber();
    // Everything needed is copied before the insert below, which can move the objects and leave
    // `trap` and `cave` dangling.
    Json saved = root_, copy = *trap;
    copy["name"] = "Trap " + std::to_string(n);
    Json* cave = TrapCave(number);
    Json caveCopy = cave ? *cave : Json();
    Objects().insert(Objects().begin() + IndexOf(trap->value("name", std::string())) + 1, copy);
    // The copied cave first joins the original's region, at the original's place. MoveTrap then
    // finds it by its new name and takes it along with the trap.
    if (!caveCopy.is_null()) {
        caveCopy["name"] = "Trap " + std::to_string(n) + " Cave";
        int region = -1;
        // This lookup is for the region index, and it runs after the insert so that it sees the
        // current object list.
        TrapCave(number, &region);
        (*RegionObject(region))["children"].push_back(caveCopy);
    }
    // Snapping and the region check are left to MoveTrap. Its own undo would keep the new copy, so
    // the state from before the insert is restored here.
    if (MoveTrap(n, at, error)) return true;
    root_ = saved;
    return false;
}

bool LevelDoc::SetSpinnerSpeed(int number, float speed, std::string& error) {
    Json* trap = TrapObject(number);
    Json* bar = trap ? Bar(*trap) : nullptr;
    // The size of the speed is tested, so the sign is free and 0 is refused.
    if (!InRange(std::abs(speed), 10, 720)) {
        error = "a spinner turns at 10 to 720 degrees a second, either way";
        return false;
    }
    // This component stores the signed speed directly.
    if (bar)
        if (Json* r = Component(*bar, "Rotating")) {
            (*r)["speed"] = Clean(speed);
            return true;
        }
    // This one stores the size and a direction word: -90 becomes 90 and "clockwise", which Traps()
    // reads back as -90.
    if (bar)
        if (Json* r = Component(*bar, "Rotateobject")) {
            (*r)["speed"] = Clean(std::abs(speed));
            (*r)["direction"] = speed < 0 ? "clockwise" : "anticlockwise";
            return true;
        }
    error = "obstacle " + std::to_string(number) + " is not a spinner";
    return false;
}

bool LevelDoc::SetSlider(int number, float range, float period, std::string& error) {
    Json* trap = TrapObject(number);
    Json* bar = trap ? Bar(*trap) : nullptr;
    Json* shuttle = bar ? Component(*bar, "Shuttle") : nullptr;
    if (!shuttle) {
        error = "obstacle " + std::to_string(number) + " is not a slider";
        return false;
    }
    // Both values are checked before either is written, so a bad period does not leave a new range
    // behind.
    if (!InRange(range, 0.25, 3) || !InRange(period, 0.5, 20)) {
        error = "a slider reaches 0.25 to 3 either way, there and back in 0.5 to 20 seconds";
        return false;
    }
    (*shuttle)["range"] = Clean(range);
    (*shuttle)["period"] = Clean(period);
    // The cave's width depends on the range: at a length of 1.4 and a range of 3 the hole becomes
    // 1.4 + 6 + 0.4 = 7.8 wide.
    FitCave(number);
    return true;
}

bool LevelDoc::SetTrapLength(int number, float length, std::string& error) {
    Json* trap = TrapObject(number);
    Json* bar = trap ? Bar(*trap) : nullptr;
    if (!bar) {
        error = "obstacle " + std::to_string(number) + " has no bar to lengthen";
        return false;
    }
    if (!InRange(length, 0.5, 8)) {
        error = "a bar is 0.5 to 8 long";
        return false;
    }
    // The length is the bar's x scale; its thickness is left alone. FitCave then resizes the cave,
    // and does nothing for a wall.
    SetCoord(*bar, 0, Clean(length), "scale", 1);
    FitCave(number);
    return true;
}

bool LevelDoc::SetWallAngle(int number, float degrees, std::string& error) {
    Json* trap = TrapObject(number);
    Json* bar = trap ? Bar(*trap) : nullptr;
    if (!bar || bar->value("name", std::string()) != "Wall") {
        error = "obstacle " + std::to_string(number) + " is not a wall";
        return false;
    }
    // A bar looks the same after half a turn, so the angle is kept in whole degrees from 0 up to
    // but not including 180. 190 becomes 10, and -30, whose sign fmod keeps, becomes 150.
    double a = std::fmod(std::round(degrees), 180.0);
    SetCoord(*bar, 2, a < 0 ? a + 180 : a, "rotation");
    return true;
}

// ---------------------------------------------------------------- regions and balls

bool LevelDoc::ResizeRegion(int region, bool top, float y, std::string& error) {
    if (!HasRegion(region, error)) return false;
    Json& r = *RegionObject(region);
    Json* g = Component(r, "RegionGenerator");
    double scale = g->value("scale", 0.25);
    int rows = g->value("height", 20);
    // The height runs from the first row to the last, one step fewer than there are rows: 20 rows
    // at 0.25 give 4.75, half of which is 2.375.
    double centre = Coord(r, 1), half = (rows - 1) * scale / 2;
    double edge = top ? centre + half : centre - half;
    // Two rows at a time keep the region's centre on the grid.
    int steps = int(std::round((y - edge) / (2 * scale))) * (top ? 1 : -1);
    // For 20 rows centred at 0, dragging the top edge from 2.375 to 3.4 rounds to 2 steps and 24
    // rows. The centre moves up 0.5, so the top lands on 3.375 and the bottom stays at -2.375.
    int newRows = rows + 2 * steps;
    // Refused before the first write, so the region is unchanged.
    if (newRows < kMinRegionRows || newRows > kMaxRegionRows) {
        error = "a region is " + std::to_string(kMinRegionRows) + " to " +
                std::to_string(kMaxRegionRows) + " rows of sand tall";
        return false;
    }
    // The centre moves by half the added height, towards the edge being dragged; when the region
    // shrinks the sign turns round.
    double dy = steps * scale * (top ? 1 : -1);
    (*g)["height"] = newRows;
    SetCoord(r, 1, Clean(centre + dy));
    // What it holds stays where it is in the world.
    if (r.contains("children"))
        for (Json& c : r["children"])
            if (c.contains("position")) SetCoord(c, 1, Clean(Coord(c, 1) - dy));
    // The level's height may have changed, so the backdrop, side frames, logo and view top have to
    // follow.
    FitFrame();
    return true;
}

bool LevelDoc::SetRandomSet(int region, bool random, std::string& error) {
    if (!HasRegion(region, error)) return false;
    (*Component(*RegionObject(region), "RegionGenerator"))["randomObstacle"] = random;
    return true;
}

// ---------------------------------------------------------------- theme

int LevelDoc::ThemeCount() const {
    // The candidates come from the template taken by TakeThemplatesFrom and are counted by their
    // sand colours. Without a template there are none, so the index checks below refuse every
    // index.
    return themeTemplate_.is_null() ? 0 : int(themeTemplate_["sandColors"].size());
}

bool LevelDoc::ThemeUsed(int index) const {
    if (index < 0 || index >= ThemeCount()) return false;
    // The level's own list holds chosen colours and not candidate numbers, so a candidate is
    // recognised by its sand colour's value.
    const Json& want = themeTemplate_["sandColors"][size_t(index)];
    for (const Json& o : Objects())
        if (const Json* theme = Component(o, "LevelTheme"))
            for (const Json& c : theme->value("sandColors", Json::array()))
                if (c == want) return true;
    return false;
}

std::string LevelDoc::ThemeSand(int index) const {
    // White stands in for an index out of range and for a colour not stored as a string, so the
    // caller gets a usable colour either way.
    if (index < 0 || index >= ThemeCount()) return "#FFFFFF";
    const Json& c = themeTemplate_["sandColors"][size_t(index)];
    return c.is_string() ? c.get<std::string>() : "#FFFFFF";
}

Json LevelDoc::ThemeOnly(int index) const {
    if (index < 0 || index >= ThemeCount()) return nullptr;
    Json theme = themeTemplate_;
    // Each list is cut down to the one entry at `index`, read from the template while the copy is
    // changed. A list too short to have that entry is left whole.
    for (const char* field : kThemeFields)
        if (theme.contains(field) && size_t(index) < theme[field].size())
            theme[field] = Json::array({themeTemplate_[field][size_t(index)]});
    return theme;
}

bool LevelDoc::SetThemeUsed(int index, bool used, std::string& error) {
    if (index < 0 || index >= ThemeCount()) {
        error = "no theme " + std::to_string(index + 1);
        return false;
    }
    // The full choice is worked out before anything is written, as ThemeUsed reads the lists
    // replaced below. With 0 and 2 in use, switching on 1 gives 0, 1, 2.
    std::vector<int> keep;
    for (int i = 0; i < ThemeCount(); ++i)
        if (i == index ? used : ThemeUsed(i)) keep.push_back(i);
    if (keep.empty()) {
        error = "a level keeps at least one theme";
        return false;
    }
    for (Json& o : Objects())
        if (Json* theme = Component(o, "LevelTheme")) {
            // All the lists are rebuilt from the same indices, in candidate order, so their
            // entries stay matched. Colours in the level that are not among the candidates drop
            // out.
            for (const char* field : kThemeFields) {
                if (!themeTemplate_.contains(field)) continue;
                Json list = Json::array();
                for (int i : keep)
                    if (size_t(i) < themeTemplate_[field].size())
                        list.push_back(themeTemplate_[field][size_t(i)]);
                (*theme)[field] = list;
            }
            // The first theme component found is the one edited; the search stops there.
            return true;
        }
    error = "the level has no theme";
    return false;
}

}  // namespace dd::editor
