#pragma once
// The one persistent holder of the meshes balls are drawn with. A ball takes `ballMesh` when it is
// created, unless the selected skin gives one (`skinMeshSource`). The first holder created serves
// every later scene: a second one destroys its own object.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace dd {
struct Mesh;
}

class BallAssets : public dd::Component {
public:
    static inline dd::Ref<BallAssets> Instance;  // the live holder, or none
    // The selected skin's mesh, asked by every ball at its creation; cli/wiring.cpp sets the
    // shop's. Empty, or a null result, leaves the holder's mesh.
    static inline std::function<std::shared_ptr<dd::Mesh>()> skinMeshSource;

    // ---- set in the scene ----
    int meshIndex = 0;  // which mesh new balls use
    std::vector<std::shared_ptr<dd::Mesh>> meshes;

    // meshes[meshIndex]; nullptr (and a log line) when the index is outside the list.
    std::shared_ptr<dd::Mesh> ballMesh() const;

    void Awake() override;
};
