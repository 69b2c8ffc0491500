#include "flow/loader.h"

#include "flow/level_scenes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

void Loader::Awake() {
    dd::Engine& engine = gameObject().engine();
    if (!instance)
        instance = this;
    else
        engine.Destroy(&gameObject());
    engine.DontDestroyOnLoad(&gameObject());
}

void Loader::NextLevel() {
    LoadUnlockedLevel();
}

void Loader::Restart() {
    dd::SceneManager& scenes = gameObject().engine().scenes();
    dd::Scene active = scenes.GetActiveScene();
    if (active.buildIndex >= 0) {
        scenes.LoadScene(active.buildIndex);
        return;
    }
    // A scene outside the build list (started by name from the command line) reloads by name.
    dd::log::Warn("Loader: scene '", active.name, "' has no build index; reloading it by name");
    scenes.LoadScene(active.name);
}
