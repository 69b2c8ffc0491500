#pragma once
// Internal to the GL backend: the GPU copies of meshes and images, keyed by object identity.
//
// A copy remembers the revision it was made from and is remade when the revision moves. The key
// is the object's address, checked against the copy's weak_ptr owner so that a new object at a
// dead one's address is never mistaken for it. Copies of dead objects are freed by DropExpired().
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl_api.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace dd::gl {

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint buffers[5] = {};  // positions, normals, uvs, colours, indices
    GLsizei indexCount = 0;
};

class MeshCache {
public:
    explicit MeshCache(const Api& gl) : gl_(gl) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The copy ready to draw, uploading first when needed; nullptr for an empty or malformed mesh.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh, std::uint64_t& uploads);
    void DropExpired();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t revision = 0;
        bool drawable = false;
        GpuMesh gpu;
        std::size_t bytes[5] = {};     // what each buffer holds
        std::size_t capacity[5] = {};  // what each buffer has room for
    };
    // Uploads the lists from these entries on; everything when the buffers must be made anew.
    void Upload(const Mesh& mesh, Entry& entry, Mesh::ChangedFrom from);
    void Free(Entry& entry);

    const Api& gl_;
    std::unordered_map<const Mesh*, Entry> entries_;
};

class TextureCache {
public:
    explicit TextureCache(const Api& gl) : gl_(gl) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture name, uploading first when needed; 0 for an empty or malformed image.
    GLuint Get(const std::shared_ptr<const Image>& image, std::uint64_t& uploads);
    void DropExpired();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Image> owner;
        std::uint64_t revision = 0;
        bool drawable = false;
        GLuint texture = 0;
    };

    const Api& gl_;
    std::unordered_map<const Image*, Entry> entries_;
};

// Creates a texture from well-formed RGBA8 pixels, linear filtering, clamped edges.
GLuint CreateTexture(const Api& gl, const Image& image);
void UploadTexture(const Api& gl, GLuint texture, const Image& image);

}  // namespace dd::gl
