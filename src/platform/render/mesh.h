#pragma once
// A triangle mesh as plain CPU data. Meshes are shared through std::shared_ptr<Mesh>: a mesh
// display holds one, the renderer only watches it (its GPU copy dies with the last shared_ptr).
//
// Winding: a triangle's front is the side from which its three corners run clockwise, in a world
// that is x right, y up, z away from the main camera. RecalculateNormals() makes normals point out
// of the front, so a surface facing the camera gets normals of (0, 0, -1).
//
// Changing a mesh: edit the vectors, then call MarkChanged() once. The renderer re-uploads a mesh
// only when its revision differs from the one it uploaded; without MarkChanged() edits stay unseen.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace dd {

struct Mesh {
    std::vector<glm::vec3> positions;  // local units
    std::vector<glm::vec3> normals;    // empty, or one unit vector per position
    std::vector<glm::vec2> uvs;  // empty, or one per position; (0, 0) is the image's bottom-left
    std::vector<glm::vec4> colours;  // empty, or one per position, multiplied with the draw colour
    std::vector<std::uint32_t> indices;  // three per triangle, each < positions.size()
    std::uint64_t revision = 0;          // bumped by MarkChanged(); never decreases

    // Work only drawing needs (a rim rebuilt after a cut), left for the first draw that looks at
    // the lists, so that runs which never draw never do it. Prepare() runs it once.
    std::function<void(Mesh&)> pending;
    void Prepare() {
        if (!pending) return;
        std::function<void(Mesh&)> build = std::move(pending);
        pending = nullptr;
        build(*this);
    }

    void MarkChanged() { MarkChangedFrom(0, 0); }
    // The same after an edit that kept every list entry before these (vertex lists and index
    // list; sizes may have changed): the renderer then uploads the lists from there on only.
    void MarkChangedFrom(std::size_t firstVertex, std::size_t firstIndex);

    // Where the lists may differ from what they were at revision `since`: the first vertex and
    // index entry. {0, 0} when not known (everything is new); past the ends when nothing changed.
    struct ChangedFrom {
        std::size_t vertex;
        std::size_t index;
    };
    ChangedFrom ChangesSince(std::uint64_t since) const;

    // Smooth normals from the triangles: each vertex gets the area-weighted average of the faces
    // that share it. Vertices no triangle uses get (0, 0, -1). Does not call MarkChanged().
    void RecalculateNormals();
    // The same for vertices [firstVertex, endVertex) only, from the triangles in indices
    // [firstIndex, endIndex), which must hold every triangle that uses one of those vertices; the
    // other normals are kept. normals grows to one per position if shorter. For meshes edited in
    // place, where a full recomputation would redo what did not change.
    void RecalculateNormals(std::size_t firstVertex, std::size_t endVertex, std::size_t firstIndex,
                            std::size_t endIndex);

    // Empties every list; the revision is kept (call MarkChanged() as after any edit).
    void Clear();

    // Empty when the mesh can be drawn, else one line that says what is wrong,
    // e.g. "index 7 out of range (5 vertices)". Empty meshes are valid (they draw nothing).
    std::string Validate() const;

private:
    // The latest edits, by revision % kKeptEdits: enough for a renderer a few frames behind.
    static constexpr std::size_t kKeptEdits = 8;
    struct Edit {
        std::uint64_t revision = 0;
        ChangedFrom from{0, 0};
    };
    Edit edits_[kKeptEdits];
};

}  // namespace dd
