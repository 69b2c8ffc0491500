/*
 * Keeps GPU copies of meshes and images in step with the objects they came from. Get() finds an
 * entry by address, compares owner and revision, and uploads only when one of them differs. GL
 * names stay with their entry across uploads and are released by DropExpired() or the destructor,
 * so both need the GL context current, and the Api reference must outlive the caches. Mesh uploads
 * may send just the tail of each list, which relies on the byte counts kept per buffer.
 */
#include "platform/render/gl_cache.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/gl_program.h"

namespace dd::gl {
namespace {

template <class T>
bool SameOwner(const std::weak_ptr<const T>& known, const std::shared_ptr<const T>& candidate) {
    // Neither ordered before the other means one shared control block. This also works on an
    // expired weak_ptr, and since that weak_ptr keeps its block alive, a new object at the same
    // address has a different one.
    return !known.owner_before(candidate) && !candidate.owner_before(known);
}

// Makes the buffer hold `data`, writing only the entries from `first` on when the buffer already
// holds the ones before and has room for the rest. A buffer that grows gets a quarter more room,
// so that a mesh edited in place (a dug terrain) is not reallocated at every edit.
template <class T>
void Fill(const Api& gl, GLuint buffer, GLenum target, const std::vector<T>& data,
          std::size_t first, std::size_t& bytes, std::size_t& capacity) {
    gl.BindBuffer(target, buffer);
    const std::size_t size = data.size() * sizeof(T);
    // Clamped, because a list may have shrunk below `first` or be empty; nothing is then left to
    // send.
    std::size_t offset = std::min(first, data.size()) * sizeof(T);
    // An offset past `bytes` means the buffer lacks the entries before `first`, as when a list was
    // empty until now, so a tail alone would leave a gap.
    if (offset > bytes || size > capacity) {
        const bool grows = first > 0;
        // A partial update that needs 1000 bytes reserves 1250, and later edits up to that size
        // are written in place. A full upload reserves exactly its size.
        capacity = grows ? size + size / 4 : size;
        gl.BufferData(target, static_cast<GLsizeiptr>(capacity), grows ? nullptr : data.data(),
                      GL_DYNAMIC_DRAW);
        // Growing leaves the new storage undefined, so the whole list is written again from 0.
        // Otherwise BufferData has already taken the data, and an offset equal to `size` skips the
        // write below.
        offset = grows ? 0 : size;
    }
    if (size > offset) {
        gl.BufferSubData(target, static_cast<GLintptr>(offset),
                         static_cast<GLsizeiptr>(size - offset),
                         reinterpret_cast<const unsigned char*>(data.data()) + offset);
    }
    bytes = size;
}

// The vertex array is reused between uploads, so a list that has become empty must be switched off
// explicitly or the slot would go on reading the old buffer.
void Attach(const Api& gl, GLuint buffer, Attribute slot, GLint components, bool present) {
    if (!present) {
        gl.DisableVertexAttribArray(slot);  // the draw's constant default applies instead
        return;
    }
    // VertexAttribPointer records whichever buffer is bound at that moment, so the bind has to
    // come first. Stride 0 means tightly packed elements.
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.EnableVertexAttribArray(slot);
    gl.VertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) Free(entry);
}

void MeshCache::Free(Entry& entry) {
    if (entry.gpu.vertexArray != 0) gl_.DeleteVertexArrays(1, &entry.gpu.vertexArray);
    // GL ignores names of 0, so an entry that was never uploaded can pass through here.
    gl_.DeleteBuffers(5, entry.gpu.buffers);
    entry.gpu = {};
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh, std::uint64_t& uploads) {
    auto [it, fresh] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    if (fresh || !SameOwner(entry.owner, mesh) || entry.revision != mesh->revision) {
        // Only a drawable copy of this same mesh can be patched. After a refused or empty revision
        // the buffers still hold older data than entry.revision says, so everything is sent again.
        const bool follows = !fresh && entry.drawable && SameOwner(entry.owner, mesh);
        const Mesh::ChangedFrom from =
            follows ? mesh->ChangesSince(entry.revision) : Mesh::ChangedFrom{0, 0};
        // Recorded even if Upload() then refuses the mesh, so a malformed one is checked and
        // logged once per revision, not at every call. ChangesSince() needs the old revision and
        // therefore runs before this.
        entry.owner = mesh;
        entry.revision = mesh->revision;
        Upload(*mesh, entry, from);
        ++uploads;
    }
    // The pointer leads into the map's own entry. Other insertions do not move it, but it dies
    // when DropExpired() erases the entry.
    return entry.drawable ? &entry.gpu : nullptr;
}

void MeshCache::Upload(const Mesh& mesh, Entry& entry, Mesh::ChangedFrom from) {
    // Stays false on both early returns, which hides the older buffers from Get() while keeping
    // their names for a later upload.
    entry.drawable = false;
    if (const std::string problem = mesh.Validate(); !problem.empty()) {
        log::Warn("RENDER: mesh skipped (revision ", mesh.revision, "): ", problem);
        return;
    }
    if (mesh.indices.empty()) return;
    if (entry.gpu.vertexArray == 0) {
        gl_.GenVertexArrays(1, &entry.gpu.vertexArray);
        gl_.GenBuffers(5, entry.gpu.buffers);
    }
    const GLuint* b = entry.gpu.buffers;
    // Attribute pointers, their on/off switches and the index buffer binding are all stored in the
    // vertex array bound at the time, so it must be bound before any of them.
    gl_.BindVertexArray(entry.gpu.vertexArray);
    Fill(gl_, b[0], GL_ARRAY_BUFFER, mesh.positions, from.vertex, entry.bytes[0],
         entry.capacity[0]);
    Attach(gl_, b[0], kPosition, 3, true);
    Fill(gl_, b[1], GL_ARRAY_BUFFER, mesh.normals, from.vertex, entry.bytes[1], entry.capacity[1]);
    Attach(gl_, b[1], kNormal, 3, !mesh.normals.empty());
    Fill(gl_, b[2], GL_ARRAY_BUFFER, mesh.uvs, from.vertex, entry.bytes[2], entry.capacity[2]);
    Attach(gl_, b[2], kUv, 2, !mesh.uvs.empty());
    Fill(gl_, b[3], GL_ARRAY_BUFFER, mesh.colours, from.vertex, entry.bytes[3], entry.capacity[3]);
    Attach(gl_, b[3], kColour, 4, !mesh.colours.empty());
    // recorded in the vertex array
    Fill(gl_, b[4], GL_ELEMENT_ARRAY_BUFFER, mesh.indices, from.index, entry.bytes[4],
         entry.capacity[4]);
    // Unbound last, so that an index buffer bound elsewhere later does not replace this mesh's.
    gl_.BindVertexArray(0);
    entry.gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    entry.drawable = true;
}

void MeshCache::DropExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            // An Entry does not release its GL names on destruction, so they must be freed before
            // the erase.
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint CreateTexture(const Api& gl, const Image& image) {
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // the texture would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    UploadTexture(gl, texture, image);
    return texture;
}

void UploadTexture(const Api& gl, GLuint texture, const Image& image) {
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Defines the storage anew, so an image may change size under the same texture name. The
    // texture stays bound afterwards.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, image.pixels.data());
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture != 0) gl_.DeleteTextures(1, &entry.texture);
    }
}

GLuint TextureCache::Get(const std::shared_ptr<const Image>& image, std::uint64_t& uploads) {
    auto [it, fresh] = entries_.try_emplace(image.get());
    Entry& entry = it->second;
    if (fresh || !SameOwner(entry.owner, image) || entry.revision != image->revision) {
        entry.owner = image;
        entry.revision = image->revision;
        // A refused or empty image makes Get() return 0 even though entry.texture may still name
        // an earlier upload, which is kept for reuse.
        entry.drawable = false;
        ++uploads;
        if (!image->IsWellFormed()) {
            log::Warn("RENDER: image skipped (revision ", image->revision,
                      "): ", image->pixels.size(), " bytes for ", image->width, " x ",
                      image->height, " pixels");
        } else if (!image->IsEmpty()) {
            if (entry.texture == 0) {
                entry.texture = CreateTexture(gl_, *image);
            } else {
                UploadTexture(gl_, entry.texture, *image);
            }
            entry.drawable = true;
        }
    }
    return entry.drawable ? entry.texture : 0;
}

void TextureCache::DropExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture != 0) gl_.DeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dd::gl
