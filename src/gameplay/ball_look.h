#pragma once
// How the balls look beyond their skin's mesh and colour: a soft contact shadow on what each ball
// rests on (fading out while it moves fast, so a falling ball casts none), sleeping balls that
// breathe (their grey slowly brightens and dims, each in its own phase), and a small pop when one
// wakes: a ring swelling out of it and its new colour flashing in from white.
//
// Reads every Ball each frame and writes only the colour of a ball's own material (Ball::mat), so
// physics and play are untouched; the shadows and pops are one mesh on `marks`, rebuilt when drawn.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace dd {
class MeshFilter;
struct Mesh;
}  // namespace dd

class BallLook : public dd::Component {
public:
    // ---- set in the scene ----
    dd::Ref<dd::MeshFilter> marks;  // the shadows and pops, in their vertex colours
    float breathPeriod = 2.8f;      // seconds of one breath
    float breathDepth = 0.14f;      // share the grey brightens and dims by
    float popTime = 0.4f;           // seconds a wake's pop lasts
    float ballRadius = 1.3f;        // the balls' collider radius before their scale

    // The brightness factor of a sleeping ball at `time` seconds with `phase` (0..1).
    float Breath(double time, float phase) const;

    void LateUpdate() override;

private:
    struct Tracked {
        dd::ObjectRef ball;
        bool active = false;
        float popAge = -1;  // seconds since it woke; below 0 when not popping
        dd::Color woke;     // its colour once awake
    };
    struct Mark {
        glm::vec3 at;
        float radius, shadow, pop;  // shadow alpha 0..1; pop age share 0..1, or below 0
    };
    void Build(dd::Mesh& mesh);
    std::vector<Tracked> tracked_;
    std::vector<Mark> marks_;
};
