#pragma once
// A level scene file as the editor holds it: the file's own JSON, keys in file order, so that a
// level opened and saved without an edit is the same bytes. The editor's objects are views into
// it: the sand regions (objects with a RegionGenerator), the pockets (a region's "Pocket N" stamps
// with the top-level "Ball N.k" prefab instances they hold), the goal container ("Goal") and the
// failure zone ("Fail Zone"). Every other object is the level's frame and is left as it is,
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
};

struct PocketView {
    int number;        // "Pocket N"
    int region;        // index into Regions()
    glm::vec2 centre;  // world
    float holeRadius;  // world
    int balls;
    bool active;  // its balls start awake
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
    // New regions, goal containers and failure zones are copies of `frame`'s.
    void TakeTemplatesFrom(const LevelDoc& frame);

    // The file's text: one-space indent, ASCII escapes, a final newline (what tools/content
    // writes).
    std::string Text() const;

    std::vector<RegionView> Regions() const;
    std::vector<PocketView> Pockets() const;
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

    // Why the level cannot be saved, one line per fault naming the object; empty when it can.
    std::vector<std::string> Problems() const;

    Json& json() { return root_; }
    const Json& json() const { return root_; }

private:
    Json& Objects() { return root_["objects"]; }
    const Json& Objects() const { return root_["objects"]; }
    int IndexOf(const std::string& name) const;
    bool HasRegion(int region, std::string& error) const;
    Json* PocketStamp(int number, int* region = nullptr);
    void RemoveBalls(int number);
    void AddBalls(int number, glm::vec2 centre, int count, bool active);
    // The backdrop, side frames, logo and view top after the level's height changed.
    void FitFrame();

    Json root_;
    Json regionTemplate_, goalTemplate_, failTemplate_;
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
