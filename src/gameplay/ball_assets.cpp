/*
 * Keeps one holder of ball meshes across scenes and hands out the mesh chosen by meshIndex.
 */
#include "gameplay/ball_assets.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

std::shared_ptr<dd::Mesh> BallAssets::ballMesh() const {
    // Also covers an empty list, where even index 0 is refused; callers must be ready for null.
    if (meshIndex < 0 || meshIndex >= int(meshes.size())) {
        dd::log::Error("BallAssets: meshIndex ", meshIndex, " is outside meshes (", meshes.size(),
                       "); balls keep their own mesh");
        return nullptr;
    }
    return meshes[size_t(meshIndex)];
}

void BallAssets::Awake() {
    dd::Engine& engine = gameObject().engine();
    if (!Instance)
        Instance = this;
    else
        engine.Destroy(&gameObject());
    engine.DontDestroyOnLoad(&gameObject());
}
