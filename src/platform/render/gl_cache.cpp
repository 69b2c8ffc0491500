#include "platform/render/gl_cache.h"

#include "platform/core/log.h"
#include "platform/render/gl_program.h"

namespace dd::gl {
namespace {

template <class T>
bool SameOwner(const std::weak_ptr<const T>& known, const std::shared_ptr<const T>& candidate) {
    return !known.owner_before(candidate) && !candidate.owner_before(known);
}

template <class T>
void Fill(const Api& gl, GLuint buffer, GLenum target, const std::vector<T>& data) {
    gl.BindBuffer(target, buffer);
    gl.BufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                  GL_DYNAMIC_DRAW);
}

void Attach(const Api& gl, GLuint buffer, Attribute slot, GLint components, bool present) {
    if (!present) {
        gl.DisableVertexAttribArray(slot);  // the draw's constant default applies instead
        return;
    }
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
    gl_.DeleteBuffers(5, entry.gpu.buffers);
    entry.gpu = {};
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh, std::uint64_t& uploads) {
    auto [it, fresh] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    if (fresh || !SameOwner(entry.owner, mesh) || entry.revision != mesh->revision) {
        entry.owner = mesh;
        entry.revision = mesh->revision;
        Upload(*mesh, entry);
        ++uploads;
    }
    return entry.drawable ? &entry.gpu : nullptr;
}

void MeshCache::Upload(const Mesh& mesh, Entry& entry) {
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
    gl_.BindVertexArray(entry.gpu.vertexArray);
    Fill(gl_, b[0], GL_ARRAY_BUFFER, mesh.positions);
    Attach(gl_, b[0], kPosition, 3, true);
    Fill(gl_, b[1], GL_ARRAY_BUFFER, mesh.normals);
    Attach(gl_, b[1], kNormal, 3, !mesh.normals.empty());
    Fill(gl_, b[2], GL_ARRAY_BUFFER, mesh.uvs);
    Attach(gl_, b[2], kUv, 2, !mesh.uvs.empty());
    Fill(gl_, b[3], GL_ARRAY_BUFFER, mesh.colours);
    Attach(gl_, b[3], kColour, 4, !mesh.colours.empty());
    Fill(gl_, b[4], GL_ELEMENT_ARRAY_BUFFER, mesh.indices);  // recorded in the vertex array
    gl_.BindVertexArray(0);
    entry.gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    entry.drawable = true;
}

void MeshCache::DropExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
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
