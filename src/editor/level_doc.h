#pragma once
// A level scene file as the editor holds it: the file's own JSON, keys in file order, so that a
// level opened and saved without an edit is the same bytes. The editor's objects are views into
// it: the sand regions (objects with a RegionGenerator), the pockets (a region's "Pocket N" stamps
// with the top-level "Ball N.k" prefab instances they hold), the goal container ("Goal") and the
// failure zone ("Fail Zone"), the obstacle sets (instances of the shipped prefabs inside a region,
// "Obstacles N"), the single obstacles ("Trap N", with the cave "Trap N Cave" they sit in) and
// the theme's colour candidates. Every other object is the level's frame and is left as it is,
// except the backdrop, side frames, logo and view top, which follow the level's height after an
// edit.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace dd::editor {

using Json = nlohmann::ordered_json;

inline constexpr float kGrid = 0.25f;          // the snap: one sand cell
inline constexpr float kSandHalfWidth = 4.9f;  // sand from -4.9 to 4.9
inline constexpr float kWallInner = 4.85f;     // the side walls' inner faces
inline constexpr float kHoleShare = 0.7f;      // a stamp cuts a hole of 0.7 x its radius

// The object that marks a scene saved by the editor: tools/content leave such a file alone.
inline constexpr const char* kEditorMark = "Saved By Editor";

struct RegionView {
    int index;  // in "objects"
    std::string name;
    float y;
    float halfHeight;  // of its sand
    bool randomSet;    // it takes one of the obstacle sets at random when the level starts
};

struct PocketView {
    int number;        // "Pocket N"
    int region;        // index into Regions()
    glm::vec2 centre;  // world
    float holeRadius;  // world
    int balls;
    bool active;             // its balls start awake
    float sizeMin, sizeMax;  // the balls' scale is drawn from this range
};

// The balls' sizes when a pocket says nothing (Ball.sizeMin, Ball.sizeMax).
inline constexpr float kBallSizeMin = 0.1f, kBallSizeMax = 0.2f;

// A box in world units.
struct Box {
    glm::vec2 min{0}, max{0};
    glm::vec2 Centre() const { return (min + max) / 2.0f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// An obstacle set: a shipped prefab (content/prefabs/Prebuilds) placed in a region.
struct SetView {
    int number;              // "Obstacles N"
    int region;              // index into Regions()
    std::string prefab;      // "Prebuilds/Set 2 Spinner Left"
    glm::vec2 centre;        // world, the set's origin
    std::vector<Box> caves;  // world; empty when the prefab is not known
};

enum class TrapKind { Spinner, TurnSpinner, Slider, Pegs, Wall };
const char* TrapKindName(TrapKind kind);  // "spinner", "turning spinner", ...

// A single obstacle, "Trap N": a spinner (pushing the balls through the physics engine, or turned
// by its transform), a slider or pegs in a cave cut into a region ("Trap N Cave"), or a wall:
// a bar in the sand that the tool cannot dig away.
struct TrapView {
    int number;
    TrapKind kind;
    glm::vec2 centre;  // world
    Box box;           // its cave; a wall: the bar
    int region;        // the region its cave (a wall: its centre) is in, -1 for none
    float length;      // of the bar (spinner, slider, wall)
    float speed;       // spinner: degrees a second, + anticlockwise
    float range;       // slider: world units either way
    float period;      // slider: seconds there and back
    float angle;       // wall: degrees
};

struct GoalView {
    glm::vec2 centre;
    float width, height;
};

class LevelDoc {
public:
    // Reads a scene file; nullopt with `error` naming the file.
    static std::optional<LevelDoc> Open(const std::filesystem::path& file, std::string& error);
    static std::optional<LevelDoc> FromText(const std::string& text, std::string& error);
    // A level with nothing in it, made from `frame` (any shipped level): the camera, panels,
    // theme and frame stay; its regions, pockets, balls, traps, goal and failure zone go.
    static LevelDoc Empty(const LevelDoc& frame, int number);
    // New regions, goal containers and failure zones are copies of `frame`'s, and its theme's
    // colours are the candidates to choose from.
    void TakeTemplatesFrom(const LevelDoc& frame);
    // The obstacle sets that can be placed: every prefab file in `folder` (its name order), and
    // the pieces single obstacles are copied from (pegs, spinners, caves). False with `error`
    // when a file cannot be read; the sets read before it stay.
    bool TakeObstacleSets(const std::filesystem::path& folder, std::string& error);
    const std::vector<std::string>& SetNames() const { return setNames_; }

    // The file's text: one-space indent, ASCII escapes, a final newline (what tools/content
    // writes).
    std::string Text() const;

    std::vector<RegionView> Regions() const;
    std::vector<PocketView> Pockets() const;
    std::vector<SetView> Sets() const;
    std::vector<TrapView> Traps() const;
    std::optional<GoalView> Goal() const;
    std::optional<float> FailZoneY() const;
    int BallCount() const;
    int GoalPercent() const;
    bool EditorSaved() const;

    // Edits. Positions are world units, snapped to the grid here. False (and `error`) when the
    // edit cannot apply; the document is then unchanged.
    bool AddRegion(float y, std::string& error);
    bool MoveRegion(int region, float y, std::string& error);
    bool DeleteRegion(int region, std::string& error);
    bool AddPocket(glm::vec2 at, int balls, std::string& error);
    bool MovePocket(int number, glm::vec2 to, std::string& error);
    bool SetPocketBalls(int number, int balls, std::string& error);
    bool SetPocketActive(int number, bool active, std::string& error);
    bool DeletePocket(int number, std::string& error);
    bool PlaceGoal(glm::vec2 at, std::string& error);
    bool DeleteGoal(std::string& error);
    bool MoveFailZone(float y, std::string& error);
    // The container's inside width, walls, floor, lid, trigger, fill and destroyer together.
    bool SetGoalWidth(float width, std::string& error);
    float CameraOffset() const;
    bool SetCameraOffset(float offset, std::string& error);
    // A copy of a pocket (its balls, size and wakefulness) or of a region with its pockets, at
    // `at`.
    bool DuplicatePocket(int number, glm::vec2 at, std::string& error);
    bool DuplicateRegion(int region, float y, std::string& error);
    bool SetGoalPercent(int percent, std::string& error);
    void MarkEditorSaved();

    // A region's top or bottom edge to `y` (in steps of 0.5, two rows of sand); the other edge
    // and what is inside stay where they are in the world.
    bool ResizeRegion(int region, bool top, float y, std::string& error);
    bool SetRandomSet(int region, bool random, std::string& error);
    // The range a pocket's balls' sizes are drawn from (0.05 to 0.3, the default 0.1 to 0.2).
    bool SetPocketSizes(int number, float sizeMin, float sizeMax, std::string& error);

    // Obstacle sets: `prefab` is one of SetNames().
    bool AddSet(const std::string& prefab, glm::vec2 at, std::string& error);
    bool MoveSet(int number, glm::vec2 to, std::string& error);
    bool DeleteSet(int number, std::string& error);
    bool DuplicateSet(int number, glm::vec2 at, std::string& error);
    bool ChangeSet(int number, const std::string& prefab, std::string& error);

    // Single obstacles, made from the pieces of the shipped sets.
    bool AddTrap(TrapKind kind, glm::vec2 at, std::string& error);
    bool MoveTrap(int number, glm::vec2 to, std::string& error);
    bool DeleteTrap(int number, std::string& error);
    bool DuplicateTrap(int number, glm::vec2 at, std::string& error);
    // A spinner's speed (degrees a second, + anticlockwise; 10 to 720 either way).
    bool SetSpinnerSpeed(int number, float speed, std::string& error);
    // A slider's reach either way (0.25 to 3) and time there and back (0.5 to 20 seconds).
    bool SetSlider(int number, float range, float period, std::string& error);
    // The bar of a spinner, slider or wall (0.5 to 8); its cave grows with it.
    bool SetTrapLength(int number, float length, std::string& error);
    bool SetWallAngle(int number, float degrees, std::string& error);

    // The level theme: the colour sets a level may be painted in, one drawn at its start.
    int ThemeCount() const;                  // the candidates to choose from
    bool ThemeUsed(int index) const;         // among this level's
    std::string ThemeSand(int index) const;  // "#RRGGBB"
    bool SetThemeUsed(int index, bool used, std::string& error);
    // The theme component painting in candidate `index` alone; null when there is none.
    Json ThemeOnly(int index) const;

    // Why the level cannot be saved, one line per fault naming the object; empty when it can.
    std::vector<std::string> Problems() const;

    Json& json() { return root_; }
    const Json& json() const { return root_; }

private:
    Json& Objects() { return root_["objects"]; }
    const Json& Objects() const { return root_["objects"]; }
    int IndexOf(const std::string& name) const;
    bool HasRegion(int region, std::string& error) const;
    // The region whose sand holds world height `y`, index into Regions(); -1 for none.
    int RegionAt(double y) const;
    Json* RegionObject(int region);
    Json* SetObject(int number, int* region = nullptr);
    Json* TrapObject(int number);
    Json* TrapCave(int number, int* region = nullptr);
    // The trap's cave cut to fit its bar (spinner: round, slider: long).
    void FitCave(int number);
    int NextTrapNumber() const;
    // `object` as a child of the region at `at` (world, snapped), placed there; false with
    // `error` ("a `what` goes into a sand region...") when no region's sand is there.
    bool PutInRegion(Json object, glm::vec2 at, const std::string& what, std::string& error);
    int NextSetNumber() const;
    Json* PocketStamp(int number, int* region = nullptr);
    void RemoveBalls(int number);
    void AddBalls(int number, glm::vec2 centre, int count, bool active,
                  float sizeMin = kBallSizeMin, float sizeMax = kBallSizeMax);
    // The backdrop, side frames, logo and view top after the level's height changed.
    void FitFrame();

    Json root_;
    Json regionTemplate_, goalTemplate_, failTemplate_, themeTemplate_;
    std::vector<std::string> setNames_;  // "Prebuilds/Set 1 Pegs"
    std::vector<Json> setRoots_;         // their root objects, in the same order
    // The pieces of single obstacles.
    Json peg_, spinner_, turnSpinner_, roundCave_, longCave_;
};

// Writes `text` to `file` through a temporary file renamed over it; the file it replaces, if any,
// is kept as FILE.bak (one backup). False with `error` when nothing could be written; the old
// file is then untouched.
bool WriteKeepingBackup(const std::filesystem::path& file, const std::string& text,
                        std::string& error);
// Adds `name` to <scenes>/build.json when it is not listed. `added` says whether it was.
bool AddToBuildList(const std::filesystem::path& buildFile, const std::string& name, bool& added,
                    std::string& error);

}  // namespace dd::editor
