/*
 * Keeps the GL entry points in a table of function pointers generated from one macro list. The
 * list is expanded once here, to declare the members, and once in Api::Load, to look each one up,
 * so the declarations and the lookups cannot drift apart. Load must have returned true on an Api
 * before GL is called through it.
 */
#pragma once
// Internal to the GL backend: the GL entry points it uses, loaded at run time through the
// window's loader (SDL_GL_GetProcAddress), so the same code runs on a desktop context, the
// offscreen EGL context and later GLES 3. Only functions GLES 3.0 also has are listed.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2; desktop GL headers are not in Emscripten's sysroot
#else
#include <GL/glcorearb.h>
#endif

#include <string>

#include "platform/render/gl_renderer.h"

// Each entry pairs a pointer type with the function's name without its "gl" prefix.
// X(PFNGLCULLFACEPROC, CullFace) becomes a member CullFace and a lookup of "glCullFace". The
// compiler checks neither the spelling of the name nor that it belongs to the type, since the
// lookup is by string and its result is cast: a misspelt name shows up only when Load runs, and a
// wrong type means calls with the wrong signature. Every entry is required, so adding a function
// that some context lacks makes the whole Load fail there.
#define DD_GL_FUNCTIONS(X)                                         \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                         \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                   \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)               \
    X(PFNGLBUFFERDATAPROC, BufferData)                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                       \
    X(PFNGLCLEARPROC, Clear)                                       \
    X(PFNGLCLEARCOLORPROC, ClearColor)                             \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                         \
    X(PFNGLCULLFACEPROC, CullFace)                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
    X(PFNGLDELETESHADERPROC, DeleteShader)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                               \
    X(PFNGLDEPTHMASKPROC, DepthMask)                               \
    X(PFNGLDISABLEPROC, Disable)                                   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                             \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                         \
    X(PFNGLENABLEPROC, Enable)                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
    X(PFNGLFINISHPROC, Finish)                                     \
    X(PFNGLFRONTFACEPROC, FrontFace)                               \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
    X(PFNGLGENTEXTURESPROC, GenTextures)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                   \
    X(PFNGLGETERRORPROC, GetError)                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
    X(PFNGLGETSTRINGPROC, GetString)                               \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                           \
    X(PFNGLREADPIXELSPROC, ReadPixels)                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                               \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                             \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                             \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
    X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f)                     \
    X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f)                     \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
    X(PFNGLVIEWPORTPROC, Viewport)

namespace dd::gl {

// Holds plain pointers and owns no GL object, so a copy calls the same functions and nothing needs
// releasing. Load works through the list in order: if Clear and Viewport were both absent,
// `missing` would say glClear, the entries above it would be set, and on a new Api those from
// Clear on would still be null. A table left like that is not fit for drawing.
struct Api {
// The null initialiser gives entries that Load has not reached a defined value. The helper macro
// is undefined again right after use, so it does not leak into the files that include this header.
#define DD_GL_MEMBER(type, name) type name = nullptr;
    DD_GL_FUNCTIONS(DD_GL_MEMBER)
#undef DD_GL_MEMBER

    // Fills every entry; on failure returns false and names the first missing function.
    bool Load(GlProcLoader loader, std::string& missing);
};

}  // namespace dd::gl
