#pragma once
// Crumbs of sand falling from the finger while it digs: while the Cutter on the same object takes
// sand away, a few crumbs a second break off round the edge of its hole, hop out and fall, fading,
// in the theme's sand colours. At most `maxCrumbs` live at once (the oldest give way), so a long
// stroke costs what a short one does. Drawing only: the crumbs touch nothing, and their randomness
// is their own (soft_shapes::Dice), never the game's. Their mesh (on `mesh`, a filter on an object
// at the world's origin) is rebuilt when drawn.
#include <vector>

#include <glm/vec2.hpp>

#include "gameplay/soft_shapes.h"
#include "platform/core/component.h"

namespace dd {
class MeshFilter;
struct Mesh;
}  // namespace dd

class DigCrumbs : public dd::Component {
public:
    // ---- set in the scene ----
    dd::Ref<dd::MeshFilter> mesh;
    int maxCrumbs = 24;
    float perSecond = 45;  // crumbs broken off a second of digging
    float life = 0.7f;     // seconds a crumb falls before it is gone
    float size = 0.13f;    // world units across
    float reach = 0.7f;    // the hole's radius as a share of the Cutter's radius

    struct Crumb {
        glm::vec2 at, velocity;
        float age = 0, shade = 0;  // shade 0..1: between the sand and its cut faces' colour
    };
    const std::vector<Crumb>& crumbs() const { return crumbs_; }

    void Update() override;

private:
    void Build(dd::Mesh& out);
    std::vector<Crumb> crumbs_;
    float owed_ = 0;  // crumbs due but not yet broken off
    soft_shapes::Dice dice_{5};
};
