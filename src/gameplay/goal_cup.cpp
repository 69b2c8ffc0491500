/*
 * Builds the meshes of a glass cup and its glow from the placement of the wall objects, and plays
 * the glow once. Update asks for both meshes again whenever the theme's revision changes, and the
 * callbacks it hands over measure the walls afresh when they run. The glow's timing is separate
 * from its mesh: isComplete on the Finish starts glowAge, GlowAt turns that age into a brightness,
 * and SetGlow writes it to the material's alpha.
 */
#include "gameplay/goal_cup.h"

#include <algorithm>

#include "gameplay/build_when_drawn.h"
#include "gameplay/finish.h"
#include "gameplay/level_theme.h"
#include "gameplay/soft_shapes.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

using soft_shapes::Faded;

namespace {

// The cup's walls in its own frame: inner faces, floor and the walls' tops.
struct Walls {
    float left = -1.8f, right = 1.8f, thick = 0.25f, bottom = -1.1f, top = 1.1f;
};

// Takes the walls from the child objects, keeping the defaults for what is not found; the sides
// count only if both exist. left and right are the walls' centre lines and bottom is the floor's
// underside, so callers add or subtract the thickness themselves. Thickness and top are read from
// the left wall alone, so the right one has to match it.
Walls Measure(const dd::Transform& box) {
    Walls w;
    const dd::Transform* l = box.Find("Left");
    const dd::Transform* r = box.Find("Right");
    const dd::Transform* b = box.Find("Bottom");
    if (l && r) {
        w.thick = l->localScale().x;
        w.left = l->localPosition().x;
        w.right = r->localPosition().x;
        w.top = l->localPosition().y + l->localScale().y / 2;
    }
    if (b) w.bottom = b->localPosition().y - b->localScale().y / 2;
    return w;
}

}  // namespace

// With glowTime at 1.1 the rise lasts 0.11 s: age 0.055 gives 0.5. The fall is squared, so it
// drops fast and then lingers: halfway down, at age 0.605, the brightness is already 0.25.
float GoalCup::GlowAt(float age) const {
    if (age < 0 || age >= glowTime || glowTime <= 0) return 0;
    const float rise = glowTime * 0.1f;
    if (age < rise) return age / rise;
    const float t = (age - rise) / (glowTime - rise);
    return (1 - t) * (1 - t);
}

void GoalCup::Start() {
    if (!finish) finish = gameObject().GetComponentInParent<Finish>();
    // Hides the glow until the goal is met.
    SetGlow(0);
}

void GoalCup::Update() {
    const std::uint64_t revision = LevelTheme::PaletteRevision();
    // planned_ starts at the largest 64-bit value and the revision at 0, so the first Update
    // requests both meshes even if no theme was ever painted.
    if (revision != planned_) {
        planned_ = revision;
        BuildWhenDrawn(glass.get(), this, [](GoalCup& c, dd::Mesh& m) { c.BuildGlass(m); });
        BuildWhenDrawn(glow.get(), this, [](GoalCup& c, dd::Mesh& m) { c.BuildGlow(m); });
    }
    Finish* f = finish.get();
    // glowAge never goes back below 0, so the glow plays once although isComplete stays true.
    if (glowAge < 0 && f && f->isComplete) glowAge = 0;
    if (glowAge < 0) return;
    glowAge += dd::Time::deltaTime();
    SetGlow(GlowAt(glowAge));
}

void GoalCup::SetGlow(float brightness) {
    dd::MeshFilter* f = glow.get();
    auto* renderer = f ? f->GetComponent<dd::MeshRenderer>() : nullptr;
    if (!renderer) return;
    renderer->material()->color.a = brightness;
    // At zero brightness the whole object is switched off, so a faded glow is not drawn as an
    // invisible mesh.
    f->gameObject().SetActive(brightness > 0);
}

// Depth sets the layers, larger values lying further back: the shadow at 1.3, the back pane at
// 0.55, the front pane at -0.45 and the wall caps foremost at -0.48.
void GoalCup::BuildGlass(dd::Mesh& mesh) {
    mesh.Clear();
    const Walls w = Measure(transform());
    const dd::Color white = dd::Color::White();
    // Half a thickness either side of the centre lines: with the default walls the inside runs
    // from -1.675 to 1.675 and the outside from -1.925 to 1.925.
    const float in0 = w.left + w.thick / 2, in1 = w.right - w.thick / 2;
    const float out0 = w.left - w.thick / 2, out1 = w.right + w.thick / 2;
    const float floor = w.bottom + w.thick;
    // The shadow on the floor the cup stands on (behind everything of the cup).
    soft_shapes::Ellipse(mesh, {0, w.bottom + 0.04f}, {(out1 - out0) * 0.62f, 0.3f}, 1.3f,
                         Faded(dd::Color::Black(), 0.45f), 0.75f);
    // The back pane, a little bluer at the bottom, behind the fill and the balls.
    soft_shapes::Band(mesh, {in0, floor}, {in1, w.top}, 0.55f, Faded(white, 0.16f),
                      dd::Color{0.85f, 0.95f, 1.0f, 0.3f});
    // The front pane: faint, with two highlights slanting across its left side.
    soft_shapes::Band(mesh, {in0, floor}, {in1, w.top}, -0.45f, Faded(white, 0.05f),
                      dd::Color{0.85f, 0.95f, 1.0f, 0.16f});
    const float span = in1 - in0;
    // Each highlight is a slanted four-sided strip made of two triangles sharing a diagonal.
    // Positions and widths are fractions of the inner width, so they scale with the cup; the top
    // edge is shifted right by 0.08 of it.
    for (auto [at, wide, a] : {std::tuple{0.12f, 0.1f, 0.34f}, std::tuple{0.25f, 0.04f, 0.26f}}) {
        const float x = in0 + span * at;
        soft_shapes::Triangle(mesh, {x, floor + 0.1f}, {x + span * wide, floor + 0.1f},
                              {x + span * (wide + 0.08f), w.top - 0.1f}, -0.46f, Faded(white, a));
        soft_shapes::Triangle(mesh, {x, floor + 0.1f}, {x + span * (wide + 0.08f), w.top - 0.1f},
                              {x + span * 0.08f, w.top - 0.1f}, -0.46f, Faded(white, a));
    }
    // A faint dark line down the outside of each wall, so the glass reads on a pale sky too.
    const dd::Color edge = Faded(dd::Color{0.1f, 0.16f, 0.28f, 1}, 0.35f);
    soft_shapes::SideBand(mesh, {out0 - 0.05f, w.bottom}, {out0, w.top}, -0.46f, Faded(edge, 0),
                          edge);
    // The colours are swapped against the left side, so that both lines are darkest at the wall
    // and fade outwards.
    soft_shapes::SideBand(mesh, {out1, w.bottom}, {out1 + 0.05f, w.top}, -0.46f, edge,
                          Faded(edge, 0));
    // The rim: the cup's mouth seen a little from above, and a bright cap on each wall.
    soft_shapes::Ring(mesh, {0, w.top}, {(out1 - out0) / 2 - 0.05f, 0.16f}, 0.07f, -0.47f,
                      Faded(white, 0.75f), 40);
    for (float x : {w.left, w.right})
        soft_shapes::Ellipse(mesh, {x, w.top}, {w.thick * 0.75f, 0.09f}, -0.48f,
                             Faded(white, 0.95f), 0.5f, 16);
    soft_shapes::Finish(mesh);
}

// Only shape and colour go in here; the brightness comes from the material, so the fade needs no
// rebuild. The white core, at 60% of the size, sits just in front of the coloured ellipse, and
// both lie behind the back pane. For the default walls the outer radii are 4.14 and 2.75, which
// reaches well beyond the cup.
void GoalCup::BuildGlow(dd::Mesh& mesh) {
    mesh.Clear();
    const Walls w = Measure(transform());
    const ThemePalette& p = LevelTheme::CurrentPalette();
    const float cx = (w.left + w.right) / 2, cy = (w.bottom + w.top) / 2;
    const float rx = (w.right - w.left) * 1.15f, ry = (w.top - w.bottom) * 1.25f;
    soft_shapes::Ellipse(mesh, {cx, cy}, {rx, ry}, 0.6f, p.glow, 1, 32);
    soft_shapes::Ellipse(mesh, {cx, cy}, {rx * 0.6f, ry * 0.6f}, 0.59f, dd::Color::White(), 1, 32);
    soft_shapes::Finish(mesh);
}
