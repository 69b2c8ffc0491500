/*
 * Builds and moves the backdrop of a level: sky, two layers of soft shapes, floor and edge
 * lighting. Start measures the level from the objects in the scene, and the build functions turn
 * those measurements and the current palette into meshes, so they rely on Start having run.
 * LateUpdate then places the three moving layers from the camera and hands all five meshes to
 * BuildWhenDrawn when the palette revision changes. The edges are offered again every frame, and
 * edgeRows_ decides whether they are really rebuilt. Each builder clears its mesh, appends shapes
 * and closes with soft_shapes::Finish.
 */
#include "gameplay/scenery.h"

#include <algorithm>
#include <cmath>

#include "gameplay/build_when_drawn.h"
#include "gameplay/finish.h"
#include "gameplay/level_theme.h"
#include "gameplay/soft_shapes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/scene_camera.h"
#include "terrain/region_generator.h"

using soft_shapes::Faded;
using soft_shapes::Mix;

namespace {

// Depths (world z) of the layers: all behind the sand (z = 0) and its walls, in front of the flat
// backdrop (z = 4).
constexpr float kSkyZ = 3.6f, kFarZ = 3.2f, kNearZ = 2.6f, kFloorZ = 1.4f;
constexpr float kBelowGoal = 8;   // world units the camera may go below the floor's top
constexpr float kReachX = 9;      // the layers' half width: past the frame at every depth
constexpr float kLitLip = 0.22f;  // the lit band along the sand's top, world units down

// Half the height of the view in world units at depth z, from the camera's distance to that depth
// and the screen's aspect ratio. Without a camera it falls back to 12, and a screen height below 1
// counts as 1 so that the ratio never divides by zero.
float HalfHeight(dd::Engine& engine, float z) {
    dd::SceneCamera* cam = dd::SceneCamera::main();
    if (!cam) return 12;
    const glm::vec2 screen(engine.input().screenSize);
    const dd::Camera view = cam->view();
    return dd::HalfHeightAt(view, screen.x / std::max(screen.y, 1.0f), z - view.position.z);
}

// The sand's edge lies one cell in from the region's outermost row, matching the rows (height - 2
// and 1) that BuildEdges samples. With 11 rows at scale 0.5 around y = 0, half is 2.5, so side 1
// gives 2 and side -1 gives -2.
float SandEdge(const RegionGenerator& r, float side) {
    const float half = float(r.height - 1) * r.scale / 2;
    return r.transform().position().y + side * (half - r.scale);
}

// Whether each column of a region's row holds sand (the surface builder's iso level).
void Row(const RegionGenerator& r, int y, std::vector<std::uint8_t>& out) {
    // Appends exactly map.width entries and does not clear out, so BuildEdges can put two rows in
    // one vector and find the second by the first one's width. A y outside the map counts as no
    // sand.
    for (int x = 0; x < r.map.width; ++x)
        out.push_back(r.map.Contains(x, y) && r.map(x, y) >= 0.7f ? 1 : 0);
}

}  // namespace

// Each object looked up here may be absent. Without a camera or a side frame the header's defaults
// stay, and without regions the sand's top and bottom are both 0.
void Scenery::Start() {
    if (dd::SceneCamera* cam = dd::SceneCamera::main()) {
        cameraTop = cam->transform().position().y;
        cameraZ_ = cam->transform().position().z;
    }
    const std::vector<RegionGenerator*> regions = dd::FindObjectsOfType<RegionGenerator>();
    for (RegionGenerator* r : regions) {
        const float y = r->transform().position().y;
        // The null checks let the first region take both roles, so in a level with one region top_
        // and bottom_ are the same object. On equal heights the first one found stays.
        if (!top_ || y > top_->transform().position().y) top_ = r;
        if (!bottom_ || y < bottom_->transform().position().y) bottom_ = r;
    }
    sandTop = top_ ? SandEdge(*top_, 1) : 0;
    sandBottom = bottom_ ? SandEdge(*bottom_, -1) : 0;
    floorTop = sandBottom - 3.7f;  // where the shipped levels' container stands
    // Replaces the estimate above when the container is found: the floor meets the underside of
    // its bottom plate. A plate centred at y = -12 with a height of 0.4 puts the floor at -12.2.
    if (Finish* goal = dd::FindObjectOfType<Finish>())
        if (dd::Transform* base = goal->transform().Find("Box/Bottom"))
            floorTop = base->position().y - 0.5f * base->localScale().y;
    if (dd::GameObject* env = gameObject().engine().Find("Environment"))
        if (dd::Transform* frame = env->transform().Find("Frame Left")) {
            // Takes the frame as one unit tall before scaling. Centred at y = -15 with a world
            // scale of 90, it runs from 30 down to -60.
            const float half = frame->lossyScale().y / 2;
            frameTop = frame->position().y + half;
            frameBottom = frame->position().y - half;
        }
    // Puts the layers in place at once, without waiting for the first LateUpdate.
    Follow();
}

void Scenery::LateUpdate() {
    Follow();
    const std::uint64_t revision = LevelTheme::PaletteRevision();
    // planned_ starts with all bits set, so the first frame plans the meshes even if the palette's
    // revision is 0.
    if (revision != planned_) Plan(revision);
    // The edges follow the sand's top and bottom rows, which digging changes: checked per draw.
    if (dd::MeshFilter* e = edges.get(); e && e->mesh)
        BuildWhenDrawn(e, this, [](Scenery& s, dd::Mesh& m) { s.BuildEdges(m); });
}

// After the camera has moved this frame (it moves in its own LateUpdate, which comes first).
void Scenery::Follow() {
    dd::SceneCamera* cam = dd::SceneCamera::main();
    if (!cam) return;
    const glm::vec3 eye = cam->transform().position();
    // Positions are worked out afresh from the camera and not added up, so no drift can build up.
    // With the eye at y = -10, a follow of 0.85 puts the layer at -8.5 and 0.6 puts it at -6, so
    // the nearer layer falls further behind and seems to move more.
    const auto place = [&](dd::MeshFilter* f, float follow, float z) {
        if (f) f->transform().SetPosition({eye.x * follow, eye.y * follow, z});
    };
    place(sky.get(), 1, kSkyZ);
    place(far.get(), farFollow, kFarZ);
    place(near.get(), nearFollow, kNearZ);
}

// Hands over the builders without running their code here; each reads the palette when it runs.
// The lambdas capture nothing, because they are passed as plain function pointers, and get the
// Scenery as an argument instead.
void Scenery::Plan(std::uint64_t revision) {
    planned_ = revision;
    const auto plan = [this](dd::MeshFilter* f, void (*build)(Scenery&, dd::Mesh&)) {
        BuildWhenDrawn(f, this, build);
    };
    plan(sky.get(), [](Scenery& s, dd::Mesh& m) { s.BuildSky(m); });
    plan(far.get(), [](Scenery& s, dd::Mesh& m) { s.BuildLayer(m, s.farFollow, true); });
    plan(near.get(), [](Scenery& s, dd::Mesh& m) { s.BuildLayer(m, s.nearFollow, false); });
    plan(floor.get(), [](Scenery& s, dd::Mesh& m) { s.BuildFloor(m); });
    plan(edges.get(), [](Scenery& s, dd::Mesh& m) { s.BuildEdges(m); });
    // An empty edgeRows_ turns off the early return in BuildEdges, which would otherwise keep the
    // old colours wherever the sand is unchanged.
    edgeRows_.clear();  // the edges' colours are new too
}

// The sky moves with the camera, so its blend is laid out around the mesh's own origin and spans
// just over the view's height. The plain bands above and below carry the end colours 40 units
// further.
void Scenery::BuildSky(dd::Mesh& mesh) {
    const ThemePalette& p = LevelTheme::CurrentPalette();
    mesh.Clear();
    const float h = HalfHeight(gameObject().engine(), kSkyZ) + 0.5f;
    soft_shapes::Band(mesh, {-kReachX * 2, h}, {kReachX * 2, h + 40}, 0, p.skyTop, p.skyTop);
    soft_shapes::Band(mesh, {-kReachX * 2, -h}, {kReachX * 2, h}, 0, p.skyTop, p.skyBottom);
    soft_shapes::Band(mesh, {-kReachX * 2, -h - 40}, {kReachX * 2, -h}, 0, p.skyBottom,
                      p.skyBottom);
    soft_shapes::Finish(mesh);
}

// Scatters shapes over the whole stretch of the layer that the view can cross, from the camera's
// starting height down to kBelowGoal under the floor. Heights are in the layer's own frame, where
// a camera at y appears at y * (1 - follow).
void Scenery::BuildLayer(dd::Mesh& mesh, float follow, bool isFar) {
    const ThemePalette& p = LevelTheme::CurrentPalette();
    mesh.Clear();
    const float z = isFar ? kFarZ : kNearZ;
    const float h = HalfHeight(gameObject().engine(), z) + 2;
    // Where the view's middle goes in the layer's own frame as the camera goes down the level.
    const float top = cameraTop * (1 - follow) + h;
    // With cameraTop 0, floorTop -20, follow 0.6 and h 12, top is 12 and bottom is -28 * 0.4 - 12
    // = -23.2.
    const float bottom = (floorTop - kBelowGoal) * (1 - follow) - h;
    // The seed depends on the kind of shapes, the layer and the sand's bottom in sixteenths of a
    // unit, so a rebuild for the same level repeats its layout while the two layers differ. abs
    // keeps the value positive, as converting a negative float to unsigned is undefined.
    soft_shapes::Dice dice(std::uint32_t(int(p.shapes) * 7 + (isFar ? 1 : 2)) +
                           std::uint32_t(std::abs(sandBottom) * 16));
    const dd::Color colour = isFar ? p.far : p.near;
    const float area = 2 * kReachX * (top - bottom);
    // Each shape a little nearer than the one before: shapes at one depth would hide each other
    // behind their own see-through rims in the depth test.
    float depth = 0;
    // Far and near lie 0.6 apart, so 1000 calls would bring the far layer's shapes level with the
    // near layer. Allow for that before raising the counts below; a far star alone takes two
    // calls.
    const auto next = [&depth] { return depth -= 0.0006f; };
    auto spot = [&] { return glm::vec2(dice.Range(-kReachX, kReachX), dice.Range(bottom, top)); };
    switch (p.shapes) {
        case SkyShapes::clouds:
        case SkyShapes::hills: {
            const bool hills = p.shapes == SkyShapes::hills;
            // The count follows the area, so long levels are as dense as short ones. A layer 35.2
            // units tall has an area of 18 * 35.2 = 633.6, which gives 45 far clouds or 24 near
            // ones.
            const int count = int(area / (isFar ? 14.0f : 26.0f));
            for (int i = 0; i < count; ++i) {
                const glm::vec2 at = spot();
                const float w = dice.Range(0.7f, 1.3f) * (isFar ? 0.75f : 1.3f);
                const dd::Color c = Faded(colour, dice.Range(0.7f, 1.0f));
                // The fraction is cut off to 0, 1 or 2, which gives three to five puffs.
                const int puffs = 3 + int(dice.Range(0, 2.99f));
                for (int k = 0; k < puffs; ++k) {
                    // Spreads the puffs evenly about the centre: three of them sit at -0.55w, 0
                    // and 0.55w. The one at index puffs / 2 is drawn a quarter larger, so the
                    // cloud bulges in the middle.
                    const float dx = (float(k) - float(puffs - 1) / 2) * w * 0.55f;
                    const float r = w * dice.Range(0.42f, 0.62f) * (k == puffs / 2 ? 1.25f : 1);
                    soft_shapes::Ellipse(mesh, at + glm::vec2(dx, r * 0.35f),
                                         {r, r * (hills ? 1.0f : 0.85f)}, next(), c, 0.3f);
                }
                if (!hills)  // the flat underside of a cloud
                    soft_shapes::Ellipse(mesh, at, {w * 1.1f, w * 0.28f}, next(), c, 0.6f);
            }
            break;
        }
        case SkyShapes::stars: {
            if (isFar) {
                const int count = int(area / 1.6f);
                for (int i = 0; i < count; ++i) {
                    const glm::vec2 at = spot();
                    const float r = dice.Range(0.025f, 0.07f);
                    const dd::Color c = Faded(colour, dice.Range(0.45f, 1.0f));
                    // The wide, faint halo goes first, so that next() puts the star's core in
                    // front of it.
                    soft_shapes::Ellipse(mesh, at, {r * 2.6f, r * 2.6f}, next(), Faded(c, 0.35f), 1,
                                         10);
                    soft_shapes::Ellipse(mesh, at, {r, r}, next(), c, 0.4f, 8);
                }
            } else {
                // In this theme the near layer holds no stars but broad patches of haze. Their
                // softness of 1 makes them fade all the way from the centre to the rim.
                const int count = int(area / 30);
                for (int i = 0; i < count; ++i) {
                    const float r = dice.Range(1.2f, 2.6f);
                    soft_shapes::Ellipse(mesh, spot(), {r * 1.5f, r}, next(),
                                         Faded(colour, dice.Range(0.5f, 0.9f)), 1);
                }
            }
            break;
        }
        case SkyShapes::bubbles: {
            const int count = int(area / (isFar ? 3.0f : 12.0f));
            for (int i = 0; i < count; ++i) {
                const glm::vec2 at = spot();
                const float r = isFar ? dice.Range(0.06f, 0.2f) : dice.Range(0.25f, 0.7f);
                const dd::Color c = Faded(colour, dice.Range(0.55f, 1.0f));
                // The minimum width settles it for far bubbles: at their largest, 0.2 * 0.22 is
                // 0.044, so they all get 0.05. Near ones start at 0.25 * 0.22 = 0.055 and so scale
                // with their radius.
                soft_shapes::Ring(mesh, at, glm::vec2(r), std::max(0.05f, r * 0.22f), next(), c,
                                  isFar ? 12 : 28);
                if (!isFar)
                    soft_shapes::Ellipse(mesh, at + glm::vec2(-0.4f, 0.45f) * r,
                                         {r * 0.22f, r * 0.16f}, next(), Faded(c, 0.9f), 0.6f, 10);
            }
            break;
        }
    }
    soft_shapes::Finish(mesh);
}

// Unlike the moving layers, the floor is built with world heights and depths straight in its
// vertices. Details sit 0.01 nearer than the face, so the depth test does not hide them behind it.
void Scenery::BuildFloor(dd::Mesh& mesh) {
    const ThemePalette& p = LevelTheme::CurrentPalette();
    mesh.Clear();
    const float z = kFloorZ, y0 = floorTop, lip = 0.26f;
    const float l = -kReachX, r = kReachX;
    const dd::Color white = dd::Color::White();
    // The lit lip, the face darkening downwards, then dark all the way down.
    soft_shapes::Band(mesh, {l, y0 - lip}, {r, y0}, z, Mix(p.floorTop, white, 0.35f), p.floorTop);
    soft_shapes::Band(mesh, {l, y0 - 6}, {r, y0 - lip}, z, p.floor, p.floorDark);
    soft_shapes::Band(mesh, {l, y0 - 60}, {r, y0 - 6}, z, p.floorDark, p.floorDark);
    // The lip's shade on the face below it.
    const dd::Color shade = Faded(p.floorDark, 0.55f);
    soft_shapes::Band(mesh, {l, y0 - lip - 0.3f}, {r, y0 - lip}, z - 0.01f, Faded(shade, 0), shade);
    const float joint = 0.05f;
    const dd::Color groove = Faded(p.floorDark, 0.6f);
    const dd::Color shine = Faded(white, 0.12f);
    // A fixed seed, so pebbles and grass come out the same at every rebuild.
    soft_shapes::Dice dice(11);
    if (p.shapes == SkyShapes::hills) {
        // Soil: pebbles in the face, grass along the lip.
        for (int i = 0; i < 90; ++i) {
            const glm::vec2 at(dice.Range(l, r), y0 - lip - 0.3f - dice.Range(0, 7.5f));
            const float s = dice.Range(0.06f, 0.16f);
            soft_shapes::Ellipse(mesh, at, {s * 1.4f, s}, z - 0.01f,
                                 Faded(Mix(p.floorTop, p.floorDark, dice.Range(0.3f, 0.7f)), 0.8f),
                                 0.3f, 10);
        }
        // Blades are 0.14 wide and 0.11 apart, so their feet overlap into a closed fringe. Their
        // feet start 0.05 below the floor's top to leave no gap.
        for (float x = l; x < r; x += 0.11f) {
            const float h = dice.Range(0.1f, 0.26f), lean = dice.Range(-0.06f, 0.06f);
            soft_shapes::Triangle(mesh, {x - 0.07f, y0 - 0.05f}, {x + 0.07f, y0 - 0.05f},
                                  {x + lean, y0 + h}, z - 0.01f,
                                  Mix(p.floorTop, white, dice.Range(0, 0.25f)));
        }
    } else {
        // Blocks, each row set half a block along from the one above; wider slabs at dusk.
        const float rowH = 0.7f, blockW = p.shapes == SkyShapes::stars ? 2.1f : 1.3f;
        int row = 0;
        // Runs for 13 rows: the last starts 0.26 + 12 * 0.7 = 8.66 below the floor's top, and the
        // next would pass 9.
        for (float top = y0 - lip; top > y0 - 9; top -= rowH, ++row) {
            soft_shapes::Band(mesh, {l, top - joint}, {r, top}, z - 0.01f, groove, groove);
            soft_shapes::Band(mesh, {l, top - joint - 0.06f}, {r, top - joint}, z - 0.01f, shine,
                              Faded(shine, 0));
            // Odd rows start half a block in, 0.65 for blocks of 1.3. Each upright joint begins
            // under the row's horizontal groove, so the two see-through grooves do not overlap.
            for (float x = l + (row % 2 ? blockW / 2 : 0); x < r; x += blockW)
                soft_shapes::Band(mesh, {x, top - rowH}, {x + joint, top - joint}, z - 0.01f,
                                  groove, groove);
        }
    }
    soft_shapes::Finish(mesh);
}

// Called for every check, not just after a change, so it first samples the sand and compares it
// with what the mesh was built from.
void Scenery::BuildEdges(dd::Mesh& mesh) {
    RegionGenerator* top = top_.get();
    RegionGenerator* bottom = bottom_.get();
    std::vector<std::uint8_t> rows;
    if (top) Row(*top, top->map.height - 2, rows);
    if (bottom) Row(*bottom, 1, rows);
    // Leaves before Clear, so the mesh already built stays in use.
    if (!edgeRows_.empty() && rows == edgeRows_) return;  // nothing dug there since
    edgeRows_ = rows;
    const ThemePalette& p = LevelTheme::CurrentPalette();
    mesh.Clear();
    const dd::Color white = dd::Color::White();
    const float low = frameBottom, high = frameTop;
    for (float side : {-1.0f, 1.0f}) {
        // The frame has one face at -frameInner and one at +frameInner. Adding side * width goes
        // outward and subtracting it goes inward, which swaps left and right between the two,
        // hence the min and max: the left cap runs from -5.65 to -4.85.
        const float inner = side * frameInner;
        // A lit cap on the frame's top end.
        soft_shapes::Band(mesh, {std::min(inner, inner + side * 0.8f), high - 0.08f},
                          {std::max(inner, inner + side * 0.8f), high}, -0.33f, p.wallLight,
                          p.wallLight);
        // The frame's lit inner edge, and its shade on the sand beside it.
        soft_shapes::SideBand(mesh, {std::min(inner, inner + side * 0.1f), low},
                              {std::max(inner, inner + side * 0.1f), high}, -0.32f,
                              side < 0 ? Faded(p.wallLight, 0.3f) : p.wallLight,
                              side < 0 ? p.wallLight : Faded(p.wallLight, 0.3f));
        const dd::Color shade = Faded(dd::Color::Black(), 0.2f);
        soft_shapes::SideBand(mesh, {std::min(inner, inner - side * 0.4f), low},
                              {std::max(inner, inner - side * 0.4f), high}, -0.015f,
                              side < 0 ? shade : Faded(shade, 0),
                              side < 0 ? Faded(shade, 0) : shade);
    }
    // Along the top row of sand a lit lip where it meets the sky; under the bottom row a shade.
    const auto runs = [&](const RegionGenerator& r, size_t from, auto&& draw) {
        // World x of the centre of column 0.
        const float x0 = r.transform().position().x - float(r.map.width - 1) * r.scale / 2;
        int start = -1;
        // Goes one step past the last column, where solid is false, so that a run reaching the
        // region's right edge is closed and drawn too.
        for (int x = 0; x <= r.map.width; ++x) {
            const bool solid = x < r.map.width && rows[from + size_t(x)];
            if (solid && start < 0) start = x;
            if (!solid && start >= 0) {
                // Widens the run by half a cell at each end, then clips it to the frame. With x0 =
                // -2 and scale 0.5, columns 2 to 4 give -1.25 to 0.25; a run wholly behind the
                // frame ends with b <= a and is dropped.
                const float a = std::max(x0 + (float(start) - 0.5f) * r.scale, -frameInner);
                const float b = std::min(x0 + (float(x - 1) + 0.5f) * r.scale, frameInner);
                if (b > a) draw(a, b);
                start = -1;
            }
        }
    };
    if (top)
        runs(*top, 0, [&](float a, float b) {
            soft_shapes::Band(mesh, {a, sandTop - kLitLip}, {b, sandTop}, -0.02f,
                              Faded(white, 0.5f), Faded(white, 0));
            // The thin bright line lies a hair nearer than the soft lip, so it shows on top of it.
            soft_shapes::Band(mesh, {a, sandTop - 0.035f}, {b, sandTop}, -0.021f,
                              Faded(white, 0.45f), Faded(white, 0.45f));
        });
    if (bottom)
        runs(*bottom, top ? size_t(top->map.width) : 0, [&](float a, float b) {
            // Fading out at the ends, so a tunnel's mouth shows no hard edge of shade.
            const dd::Color dark = Faded(dd::Color::Black(), 0.26f), none = Faded(dark, 0);
            // Capped at half the run, so the two fading ends never cross. A run 0.4 wide fades
            // over 0.2 from each side and the middle band shrinks to nothing.
            const float fade = std::min(0.35f, (b - a) / 2);
            // A depth of 0.5 keeps the shade behind the sand at 0 and in front of the floor at
            // 1.4.
            soft_shapes::Band(mesh, {a + fade, sandBottom - 0.7f}, {b - fade, sandBottom}, 0.5f,
                              dark, none);
            soft_shapes::Corners(mesh, {a, sandBottom - 0.7f}, {a + fade, sandBottom}, 0.5f, none,
                                 dark, none, none);
            soft_shapes::Corners(mesh, {b - fade, sandBottom - 0.7f}, {b, sandBottom}, 0.5f, dark,
                                 none, none, none);
        });
    soft_shapes::Finish(mesh);
}
