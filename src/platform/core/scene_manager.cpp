/*
 * Records scene load requests and carries them out later: LoadScene only stores a name,
 * LoadSceneAsync creates a pending load, AdvanceAsync prepares that load and raises its progress,
 * and SwitchIfRequested makes the switch that is due. Switch is reached only with a prepared
 * scene, so a failed Prepare leaves the active scene and its objects as they were.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace dd {

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : int(it - buildList_.begin());
}

bool SceneManager::LoadScene(const std::string& name) {
    // A second request before the switch overwrites the first. The name is not checked here; a bad
    // one surfaces in SwitchIfRequested through sceneLoadFailed.
    requested_ = name;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        log::Problem("SCENE: no scene with build index ", buildIndex, " (", buildList_.size(),
                     " in the build list)");
        return false;
    }
    return LoadScene(buildList_[size_t(buildIndex)]);
}

void SceneManager::EndPendingLoad(const std::string& replacement) {
    if (!pending_) return;
    // Whoever polls the replaced load must see it end; its scene never becomes active.
    log::Info("SCENE: loading ", pending_->name, " was replaced by ", replacement);
    pending_->op->failed = pending_->op->isDone = true;
    pending_->op->error = "replaced by " + replacement;
    pending_.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    EndPendingLoad(name);
    pending_ = std::make_unique<AsyncLoad>();
    pending_->name = name;
    pending_->op = op;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        log::Problem("SCENE: no scene with build index ", buildIndex);
        // The operation comes back already finished, so a caller polling isDone stops at once; a
        // load in progress is left alone.
        auto op = std::make_shared<AsyncOperation>();
        op->failed = op->isDone = true;
        op->error = "no scene with build index " + std::to_string(buildIndex);
        return op;
    }
    return LoadSceneAsync(buildList_[size_t(buildIndex)]);
}

void SceneManager::AdvanceAsync() {
    if (!pending_) return;
    AsyncLoad& p = *pending_;
    // Reading and checking happen on the first frame; progress then climbs over a few frames
    // so loading screens have something to show.
    constexpr int kFrames = 4;
    if (p.frames == 0) {
        std::string error;
        p.prepared = source_ ? source_->Prepare(p.name, error) : nullptr;
        if (!p.prepared) {
            if (!source_) error = "no scene source";
            log::Problem("SCENE: ", p.name, ": ", error);
            p.op->failed = p.op->isDone = true;
            p.op->error = error;
            pending_.reset();
            return;
        }
    }
    ++p.frames;
    // Calls one to four give 0.225, 0.45, 0.675 and 0.9; the cap holds it there while
    // allowSceneActivation is false.
    p.op->progress = std::min(0.9f, 0.9f * float(p.frames) / kFrames);
}

void SceneManager::SwitchIfRequested() {
    if (!requested_.empty()) {
        std::string name;
        // Emptied before anything else runs, so a LoadScene made by a handler or a new object is
        // kept for the next call.
        name.swap(requested_);
        std::string error;
        auto prepared = source_ ? source_->Prepare(name, error) : nullptr;
        if (!prepared) {
            if (!source_) error = "no scene source";
            log::Problem("SCENE: ", name, ": ", error);
            sceneLoadFailed.Invoke(name, error);
            return;
        }
        // Reached only once the direct load is prepared: when it fails, the asynchronous one
        // carries on.
        EndPendingLoad(name);  // a direct load wins over one in progress
        Switch(name, std::move(prepared));
        return;
    }
    if (pending_ && pending_->prepared && pending_->op->progress >= 0.9f &&
        pending_->op->allowSceneActivation) {
        // Taken out of pending_ first, so code run by Switch can start another asynchronous load.
        // The operation turns done only after Switch returns, hence sceneLoaded handlers still see
        // isDone false.
        auto load = std::move(pending_);
        Switch(load->name, std::move(load->prepared));
        load->op->progress = 1;
        load->op->isDone = true;
    }
}

bool SceneManager::LoadSceneNow(const std::string& name, std::string& error) {
    auto prepared = source_ ? source_->Prepare(name, error) : nullptr;
    if (!prepared) {
        if (!source_) error = "no scene source";
        return false;
    }
    EndPendingLoad(name);
    return Switch(name, std::move(prepared));
}

bool SceneManager::Switch(const std::string& name, std::unique_ptr<PreparedScene> prepared) {
    engine_.DestroySceneObjects();
    // Set before Instantiate, so new objects already see their own scene as active. Handles start
    // at 1, and reloading the same scene gives a new one.
    active_ = Scene{name, BuildIndexOf(name), ++lastHandle_};
    activeSceneChanged.Invoke(active_);
    prepared->Instantiate(engine_);
    sceneLoaded.Invoke(active_);
    return true;
}

}  // namespace dd
