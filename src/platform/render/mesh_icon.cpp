/*
 * Draws a mesh into an Image with a small software rasteriser: vertices are turned and fitted to
 * the picture, each triangle gets one flat shade, and a depth buffer settles which one shows. The
 * deferred variant returns an image with only its size set and runs the same rasteriser from the
 * image's paint function.
 */
#include "platform/render/mesh_icon.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace dd {

// The size is clamped exactly as in RenderMeshIcon, so the dimensions seen before painting match
// the painted picture. The closure shares ownership of the mesh and copies the def, so neither has
// to outlive this call elsewhere.
std::shared_ptr<Image> MeshIconOnFirstUse(std::shared_ptr<Mesh> mesh, const MeshIconDef& def) {
    auto image = std::make_shared<Image>();
    image->width = image->height = std::max(def.size, 8);
    image->paint = [mesh = std::move(mesh), def](Image& out) {
        // The assignment below replaces the whole image, revision included. Going one past the
        // saved value makes the new pixels count as a change.
        const std::uint64_t revision = out.revision;
        // Pending work has to run first: RenderMeshIcon takes a const mesh and reads the lists as
        // they are.
        mesh->Prepare();
        out = std::move(*RenderMeshIcon(*mesh, def));
        out.revision = revision + 1;
    };
    return image;
}

std::shared_ptr<Image> RenderMeshIcon(const Mesh& mesh, const MeshIconDef& def) {
    const int size = std::max(def.size, 8);
    auto image = std::make_shared<Image>(Image::Filled(size, size, {0, 0, 0, 0}));
    if (mesh.positions.empty() || mesh.indices.size() < 3) return image;

    // The rightmost matrix applies first: yaw about the mesh's own vertical axis, then the tilt.
    const glm::mat4 turn =
        glm::rotate(glm::mat4(1), glm::radians(-def.pitchDegrees), glm::vec3(1, 0, 0)) *
        glm::rotate(glm::mat4(1), glm::radians(def.yawDegrees), glm::vec3(0, 1, 0));
    std::vector<glm::vec3> view(mesh.positions.size());
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < view.size(); ++i) {
        view[i] = glm::vec3(turn * glm::vec4(mesh.positions[i], 1));
        lo = glm::min(lo, view[i]);
        hi = glm::max(hi, view[i]);
    }
    // Fit the larger of width and height into 88 % of the picture, centred; y down on the image.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
    const float scale = 0.88f * float(size) / extent;
    const glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    // z stays unscaled, as it is only compared with other depths.
    auto toPixel = [&](glm::vec3 p) {
        return glm::vec3((p.x - centre.x) * scale + size * 0.5f,
                         (centre.y - p.y) * scale + size * 0.5f, p.z);
    };

    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.7f, -0.6f));
    std::vector<float> depth(size_t(size * size), std::numeric_limits<float>::max());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        if (ia >= view.size() || ib >= view.size() || ic >= view.size()) continue;
        const glm::vec3 a = toPixel(view[ia]), b = toPixel(view[ib]), c = toPixel(view[ic]);
        // Facet normal in view space (z away from the viewer); back faces are skipped.
        glm::vec3 n = glm::cross(view[ib] - view[ia], view[ic] - view[ia]);
        // Triangles without area have no normal to normalise.
        const float len = glm::length(n);
        if (len < 1e-12f) continue;
        n /= len;
        // No triangle is dropped for facing away; its normal is turned towards the viewer and the
        // depth test decides what shows.
        if (n.z > 0) n = -n;  // meshes open on one side still show their inside lit
        // Ranges from 0.35 to 1, so a channel of 255 goes no darker than 89.
        const float lit = 0.35f + 0.65f * std::max(0.0f, glm::dot(n, light));
        const Rgba8 shade{uint8_t(def.colour.r * lit), uint8_t(def.colour.g * lit),
                          uint8_t(def.colour.b * lit), def.colour.a};

        // Twice the signed area. Dividing the weights by it cancels the sign, so both windings
        // test as inside.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(size - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(size - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                // A weight of exactly 0 counts as inside, so neighbouring triangles leave no gap
                // along a shared edge.
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                float& d = depth[size_t(y * size + x)];
                // Smaller z is nearer; on a tie the earlier triangle stays.
                if (z >= d) continue;
                d = z;
                image->Set(x, y, shade);
            }
        }
    }
    image->MarkChanged();
    return image;
}

}  // namespace dd
