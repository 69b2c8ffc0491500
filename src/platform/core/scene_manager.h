#pragma once
// Scenes by name and build index. A load replaces the current scene at the end of the frame:
// the old scene's objects are destroyed (those marked to survive stay), the new one's are created
// (Awake/OnEnable in file order), then `sceneLoaded` fires.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace dd {

class Engine;

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;  // 0: no scene
    bool IsValid() const { return handle != 0; }
};

// A scene read and checked, ready to create its objects. Preparing may fail; instantiating may not.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    virtual void Instantiate(Engine& engine) = 0;
};

// Where scenes come from: JSON files (scene_io), or code in tests.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // nullptr with `error` set when the scene is missing or broken.
    virtual std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string& error) = 0;
};

// Progress of an asynchronous load. Owned jointly by the caller and the scene manager.
struct AsyncOperation {
    float progress = 0;  // 0..0.9 while loading, 1 when the scene is active
    bool isDone = false;
    bool failed = false;
    std::string error;                 // why it failed: the scene's load error, or what replaced it
    bool allowSceneActivation = true;  // false holds the switch at 0.9
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void SetSource(SceneSource* source) { source_ = source; }  // not owned; must outlive the loads
    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;  // -1 when not listed
    int sceneCountInBuildSettings() const { return int(buildList_.size()); }

    // Queue a switch at the end of this frame. False (and a log line) for an unknown index.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    // Loads over several frames (progress in the returned operation), then switches. A later
    // load of any kind that replaces it ends it: isDone and failed, its scene never active.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Switches now; for start-up and tools, never from inside a frame. False with `error` set.
    bool LoadSceneNow(const std::string& name, std::string& error);

    Scene GetActiveScene() const { return active_; }
    // Raised when a scene becomes the active one, just before its objects are created.
    Event<Scene> activeSceneChanged;
    // Raised after the new scene's objects are created and awake.
    Event<Scene> sceneLoaded;
    // Raised when a switch queued by LoadScene cannot load its scene, with its name and why; the
    // active scene stays.
    Event<std::string, std::string> sceneLoadFailed;

    // Engine hooks.
    void AdvanceAsync();
    void SwitchIfRequested();
    bool HasPendingSwitch() const { return pending_ != nullptr || !requested_.empty(); }

private:
    bool Switch(const std::string& name, std::unique_ptr<PreparedScene> prepared);
    void EndPendingLoad(const std::string& replacement);
    struct AsyncLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<PreparedScene> prepared;
        int frames = 0;
    };

    Engine& engine_;
    SceneSource* source_ = nullptr;
    std::vector<std::string> buildList_;
    Scene active_;
    int lastHandle_ = 0;
    std::string requested_;
    std::unique_ptr<AsyncLoad> pending_;
};

}  // namespace dd
