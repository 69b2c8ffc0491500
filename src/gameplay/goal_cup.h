#pragma once
// The goal container drawn as a glass cup: a tinted back pane behind the balls, a front pane with
// two highlights in front of them, a bright rim along the walls' tops and the cup's mouth, a soft
// shadow on the floor under it, and a glow behind it that swells and fades once when the goal is
// met (Finish::isComplete turns true). The walls themselves are the container's own cubes; their
// material gives the glass its edges.
//
// Sits on the container's "Box" (the object whose children "Left", "Right" and "Bottom" are the
// walls): the panes are built from where those stand when first drawn, so a container of any
// width needs nothing of its own. The glow's colour is the theme's (LevelTheme::CurrentPalette).
#include <cstdint>

#include "platform/core/component.h"

namespace dd {
class MeshFilter;
class MeshRenderer;
struct Mesh;
}  // namespace dd
class Finish;

class GoalCup : public dd::Component {
public:
    // ---- set in the scene ----
    dd::Ref<dd::MeshFilter> glass;  // the panes, rim and shadow, in their vertex colours
    dd::Ref<dd::MeshFilter> glow;   // the glow, faded through its renderer's own material
    dd::Ref<Finish> finish;         // whose goal lights the glow; unset: the one above the cup
    float glowTime = 1.1f;          // seconds from the goal met to the glow gone

    // ---- state ----
    float glowAge = -1;  // seconds since the goal was met; below 0 before

    // How bright the glow is `age` seconds after the goal was met: up in a tenth of the time,
    // then down to nothing at `glowTime`; 0 before and after.
    float GlowAt(float age) const;

    void Start() override;
    void Update() override;

private:
    void BuildGlass(dd::Mesh& mesh);
    void BuildGlow(dd::Mesh& mesh);
    void SetGlow(float brightness);
    std::uint64_t planned_ = ~std::uint64_t(0);
};
