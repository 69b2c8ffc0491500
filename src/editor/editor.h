#pragma once
// The level editor: one level document, the tool bar, the selection, the edit history and the
// proofs, driven by presses and drags in canvas units (1080 x 1920, y down), by a window, a
// touch screen or a script alike. It knows the engine only through the scene it shows
// (ViewScene: the level without its play parts, plus the editor's own panel); playing and
// proving are handed to the caller (EditorHooks), which knows the game.
//
// The tool bar: a row of things to place, a row of edits, a row that follows the selection (a
// pocket's balls, a spinner's speed, the level's goal and themes when nothing is selected) and,
// at the bottom, PROVE, ROUTE, PLAY and SAVE. REGION, POCKET, GOAL, SET (an obstacle set; SET
// again for the next one), SPIN (SPIN again: turned by its transform), SLIDE, PEGS and WALL place
// their object at the next press in the level, snapped to the grid; a press on an object selects
// it and a drag moves it; a selected region shows handles on its edges that drag its height; a
// drag on nothing scrolls. DELETE and DUP act on the selection. UNDO and REDO step through every
// edit. PROVE runs the bot on seeds 1-10 in the background (Poll() each frame), ROUTE draws the
// route the bot dug for the next proved seed. SAVE checks the level first and refuses, naming the
// object, when it cannot be played.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "editor/level_doc.h"

namespace dd::editor {

struct ProofRun {
    int seed = 0;
    bool won = false;
    double seconds = 0;  // game time to the outcome
    int collected = 0;   // balls in the container
    int goal = 0;
    std::string note;              // why it failed, when it did ("timeout", "lost=5")
    std::vector<glm::vec2> route;  // where the bot's finger dug, world points in order
};

// A proof running beside the editor: the editor collects what it has finished once a frame.
class ProofJob {
public:
    virtual ~ProofJob() = default;  // stops the seeds still running
    // Appends the runs finished since the last call; false once every seed is in.
    virtual bool Poll(std::vector<ProofRun>& finished) = 0;
};

// A job that runs `prove` for one seed at each Poll, in the caller's own time.
std::unique_ptr<ProofJob> ProveSeedAtATime(std::function<ProofRun(int seed)> prove,
                                           std::vector<int> seeds);

struct EditorHooks {
    // Starts playing `sceneText` (a whole scene file) with the bot for each seed.
    std::function<std::unique_ptr<ProofJob>(const std::string& sceneText, int levelNumber,
                                            const std::vector<int>& seeds)>
        prove;
    // Starts playing `sceneText` in the editor's window; the caller returns to the editor after.
    std::function<void(const std::string& sceneText, int levelNumber)> play;
    // Every status line, for the log.
    std::function<void(const std::string&)> say;
    // Where SAVE hands the file when the level cannot be written in place (a page offers it as
    // a download named `fileName`); unset, SAVE writes the file and the build list.
    std::function<bool(const std::string& text, const std::string& fileName, std::string& error)>
        deliver;
};

struct ToolButton {
    std::string name;
    glm::vec2 min, max;  // canvas units
};

class Editor {
public:
    static constexpr float kCanvasW = 1080, kCanvasH = 1920;
    static constexpr float kUnitsPerWorld = 100;  // canvas units a world unit spans

    // `file`: where SAVE writes; `buildList`: the build list a new scene is added to.
    Editor(LevelDoc doc, std::filesystem::path file, std::filesystem::path buildList,
           std::string sceneName, EditorHooks hooks);

    static constexpr int kProofSeeds = 10;  // PROVE's seeds: 1 to 10

    // The buttons on the tool bar now (the third row follows the selection).
    std::vector<ToolButton> Buttons() const;
    // A tool bar button by name, shown or not; false when there is none of that name.
    bool Press(const std::string& name);
    void PointerDown(glm::vec2 canvas);
    void PointerMove(glm::vec2 canvas);
    void PointerUp(glm::vec2 canvas);

    bool Undo();
    bool Redo();
    bool Save();
    // Starts proving the level for `seeds`; Poll() gathers the runs as they finish.
    void Prove(const std::vector<int>& seeds);
    // Once a frame: takes in finished proofs. True while a proof is still running.
    bool Poll();
    bool proving() const { return job_ != nullptr; }

    // The window's PLAY, set once the window is up.
    void SetPlayHook(std::function<void(const std::string&, int)> play) {
        hooks_.play = std::move(play);
    }

    const LevelDoc& doc() const { return doc_; }
    const std::string& status() const { return status_; }
    const std::vector<ProofRun>& proof() const { return proof_; }
    int revision() const { return revision_; }  // changes whenever the view must be rebuilt
    const std::string& sceneName() const { return name_; }
    int levelNumber() const;

    glm::vec2 ToWorld(glm::vec2 canvas) const;
    glm::vec2 ToCanvas(glm::vec2 world) const;
    // The scene that shows the editor: the level, still, its camera on the editor's view, the
    // selection and the panel over it.
    Json ViewScene() const;

private:
    enum class Tool { None, Region, Pocket, Goal, Set, Spinner, Slider, Pegs, Wall };
    struct Selection {
        enum class Kind {
            None,
            Region,
            Pocket,
            Goal,
            FailZone,
            Set,
            Trap,
            RegionTop,  // a selected region's edge handles, dragged only
            RegionBottom
        } kind = Kind::None;
        int id = 0;  // region index, pocket, set or trap number
    };

    // Runs one edit as one step of the history; a refused edit changes nothing and says why.
    bool Edit(const std::string& what, const std::function<bool(LevelDoc&, std::string&)>& edit);
    void Say(const std::string& line);
    // Undo or redo: the document from one stack, the present onto the other.
    bool StepHistory(std::vector<Json>& from, std::vector<Json>& to, const char* verb,
                     const char* done);
    Selection HitTest(glm::vec2 world) const;
    std::string Describe(const Selection& s) const;
    void Touch() { ++revision_; }
    // The third row's buttons for what is selected.
    std::vector<std::string> ContextRow() const;
    // Places the armed tool's object at `world`.
    void Place(glm::vec2 world);
    void Move(const Selection& s, glm::vec2 delta);
    bool PressSelected(const std::string& name);
    bool PressLevel(const std::string& name);
    void StopProof();
    std::optional<TrapView> SelectedTrap() const;
    glm::vec2 HandleAt(int region, bool top) const;

    LevelDoc doc_;
    std::filesystem::path file_, buildList_;
    std::string name_;
    EditorHooks hooks_;
    std::vector<Json> undo_, redo_;
    Tool tool_ = Tool::None;
    int setChoice_ = 0;         // the obstacle set SET places, index into doc_.SetNames()
    bool turnSpinner_ = false;  // SPIN places a spinner turned by its transform
    int themeShown_ = -1;       // the theme THEME shows, -1: the level's first
    std::unique_ptr<ProofJob> job_;
    int proofTotal_ = 0;
    Selection selected_;
    std::string status_;
    std::vector<ProofRun> proof_;
    float viewCentreY_ = -4;  // world y at the middle of the screen
    int revision_ = 0;
    int routeShown_ = -1;  // index into proof_, -1: none
    bool dirty_ = false;
    // The drag in progress.
    bool down_ = false;
    glm::vec2 downAt_{0}, lastAt_{0};
    Selection dragging_;
    bool pressedButton_ = false;
};

}  // namespace dd::editor
