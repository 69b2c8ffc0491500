/*
 * Computes smooth normals for a triangle list, remembers how far back recent edits reached, and
 * checks the lists before drawing. Normals come from summing face vectors into the vertices and
 * then normalising the sums. Edits go into a small ring keyed by revision: MarkChangedFrom()
 * writes it, and ChangesSince() merges the entries a reader has missed. Recalculating or clearing
 * doesn't touch the ring, so the caller marks the change afterwards.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace dd {

void Mesh::RecalculateNormals() {
    normals.clear();
    RecalculateNormals(0, positions.size(), 0, indices.size());
}

void Mesh::RecalculateNormals(std::size_t firstVertex, std::size_t endVertex,
                              std::size_t firstIndex, std::size_t endIndex) {
    const size_t n = positions.size();
    endVertex = std::min(endVertex, n);
    endIndex = std::min(endIndex, indices.size());
    if (normals.size() < n) normals.resize(n, glm::vec3(0.0f, 0.0f, -1.0f));
    if (firstVertex >= endVertex) return;
    // The loop below adds to these entries, so old normals left here would weigh in on the new
    // ones.
    std::fill(normals.begin() + std::ptrdiff_t(firstVertex),
              normals.begin() + std::ptrdiff_t(endVertex), glm::vec3(0.0f));
    auto inRange = [&](std::uint32_t v) { return v >= firstVertex && v < endVertex; };
    for (size_t t = firstIndex; t + 2 < endIndex; t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;  // Validate() reports it; never read out of range
        // Unnormalised cross product: its length is twice the area, which gives the weighting.
        const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (inRange(a)) normals[a] += face;
        if (inRange(b)) normals[b] += face;
        if (inRange(c)) normals[c] += face;
    }
    for (size_t v = firstVertex; v < endVertex; ++v) {
        glm::vec3& normal = normals[v];
        const float length = glm::length(normal);
        // A sum near zero, from no triangles or from faces that cancel out, has no direction and
        // can't be normalised.
        normal = length > 1e-12f ? normal / length : glm::vec3(0.0f, 0.0f, -1.0f);
    }
}

void Mesh::MarkChangedFrom(std::size_t firstVertex, std::size_t firstIndex) {
    ++revision;
    // Revision 9 lands in slot 1 and overwrites revision 1, so the ring holds the latest eight
    // edits.
    edits_[revision % kKeptEdits] = {revision, {firstVertex, firstIndex}};
}

Mesh::ChangedFrom Mesh::ChangesSince(std::uint64_t since) const {
    ChangedFrom from{std::max({positions.size(), normals.size(), uvs.size(), colours.size()}),
                     indices.size()};
    if (since > revision || revision - since > kKeptEdits) return {0, 0};
    // With revision 10 and since 7, slots 0, 1 and 2 supply revisions 8, 9 and 10, and the
    // smallest start wins for each list. When since equals revision the loop doesn't run and the
    // list ends are returned.
    for (std::uint64_t r = since + 1; r <= revision; ++r) {
        const Edit& edit = edits_[r % kKeptEdits];
        if (edit.revision != r) return {0, 0};  // made by hand, not by MarkChanged
        from.vertex = std::min(from.vertex, edit.from.vertex);
        from.index = std::min(from.index, edit.from.index);
    }
    return from;
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colours.clear();
    indices.clear();
}

std::string Mesh::Validate() const {
    const size_t n = positions.size();
    auto sizeError = [n](const char* name, size_t size) {
        return std::string(name) + " has " + std::to_string(size) + " entries for " +
               std::to_string(n) + " vertices";
    };
    if (!normals.empty() && normals.size() != n) return sizeError("normals", normals.size());
    if (!uvs.empty() && uvs.size() != n) return sizeError("uvs", uvs.size());
    if (!colours.empty() && colours.size() != n) return sizeError("colours", colours.size());
    if (indices.size() % 3 != 0) {
        return "indices has " + std::to_string(indices.size()) + " entries, not a multiple of 3";
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= n) {
            return "index " + std::to_string(indices[i]) + " out of range (" + std::to_string(n) +
                   " vertices) at position " + std::to_string(i);
        }
    }
    return {};
}

}  // namespace dd
