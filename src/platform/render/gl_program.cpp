/*
 * Holds the GLSL of the world and canvas programs and builds programs from it. The bodies carry no
 * version line, so a caller joins the ShaderHeader() text, for the world also the
 * WorldVariantDefines() text, and passes the result to BuildProgram() as the header. That compiles
 * both stages, links them and returns the program's name, or 0 once the failure is logged. A GL
 * context must be current for everything but the defines.
 */
#include "platform/render/gl_program.h"

#include <cstring>
#include <vector>

#include "platform/core/log.h"

namespace dd::gl {

std::string ShaderHeader(const Api& gl) {
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    // OpenGL ES contexts begin their version string with these 9 characters; anything else, a null
    // string included, gets the desktop header.
    if (version != nullptr && std::strncmp(version, "OpenGL ES", 9) == 0) {
        // The version line has to be the first in the source. ES gives fragment shaders no default
        // float precision, so one is declared here.
        return "#version 300 es\nprecision highp float;\n";
    }
    return "#version 330 core\n";
}

// Each name is defined as 0 or 1 and none is left out, because the shaders test them with #if. A
// lit draw without grain or texture gives GRAIN 0, LIT 1, TEXTURE 0, one per line.
std::string WorldVariantDefines(bool grain, bool lit, bool texture) {
    auto define = [](const char* name, bool on) {
        return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    return define("GRAIN", grain) + define("LIT", lit) + define("TEXTURE", texture);
}

namespace {

std::string ShaderLog(const Api& gl, GLuint shader) {
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte keeps the text terminated even when the driver reports a length of 0.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    gl.GetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(const Api& gl, GLenum stage, const std::string& header, const char* body,
               const char* name) {
    const GLuint shader = gl.CreateShader(stage);
    // GL joins the two strings in this order, so the version and defines come ahead of the body;
    // the null lengths argument means both are zero-terminated.
    const char* parts[] = {header.c_str(), body};
    gl.ShaderSource(shader, 2, parts, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log::Error("RENDER: ", name, (stage == GL_VERTEX_SHADER ? " vertex" : " fragment"),
                   " shader does not compile: ", ShaderLog(gl, shader));
        // The log belongs to the shader, so it is read before the deletion.
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const Api& gl, const std::string& header, const char* vertexBody,
                    const char* fragmentBody, const char* name) {
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, header, vertexBody, name);
    // The fragment stage is not tried after a vertex failure, so fs == 0 stands for either stage
    // failing, and only a compiled vertex shader is left to delete.
    const GLuint fs = vs != 0 ? Compile(gl, GL_FRAGMENT_SHADER, header, fragmentBody, name) : 0;
    if (fs == 0) {
        if (vs != 0) gl.DeleteShader(vs);
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // From here on the program is the only name left to release, on the failure path too.
    gl.DeleteShader(vs);  // stays alive while attached
    gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        gl.GetProgramInfoLog(program, length, nullptr, text.data());
        log::Error("RENDER: ", name, " program does not link: ", text.data());
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

// Texture coordinates follow the mesh convention, v = 0 at the image's bottom row; images are
// uploaded top row first, hence the 1 - v when sampling.
// The world program comes in variants (WorldVariantDefines): GRAIN, LIT and TEXTURE keep only
// the varyings and steps a draw uses. A software rasteriser pays for every varying and both
// sides of a branch on every pixel, and most of the screen is flat colour.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
#if LIT
out vec3 vNormal;
#endif
#if TEXTURE
out vec2 vUv;
#endif
out vec4 vColour;
#if GRAIN
out vec3 vWorld;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
#if GRAIN
    vWorld = world.xyz;
#endif
#if LIT
    vNormal = uNormalMatrix * aNormal;
#endif
#if TEXTURE
    vUv = aUv;
#endif
    vColour = aColour;
}
)";

// Both stages need the same defines, since the inputs here must match the vertex outputs. The
// product of colours is tinted by the grain, then lit, and the glint is added last so that a dark
// surface does not dim it; alpha is left as it was. With uAmbient 0.3 and a diffuse of 0.5 the
// light factor is 0.3 + 0.7 * 0.5 = 0.65, and a surface turned from the light keeps 0.3. A normal
// of almost no length is replaced by one along -z, as dividing by its length would be undefined,
// and back faces use the reversed normal.
const char* const kWorldFragment = R"(
#if LIT
in vec3 vNormal;
#endif
#if TEXTURE
in vec2 vUv;
#endif
in vec4 vColour;
#if GRAIN
in vec3 vWorld;
#endif
uniform vec4 uColour;
uniform sampler2D uTexture;
uniform float uGrain;
uniform float uLit;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform float uAmbient;
uniform float uShine;
out vec4 outColour;
float Hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
// Sand: fine grain, soft clumps and wavy strata, about -1..1.
float Sand(vec2 p) {
    float grain = Hash(floor(p * 38.0)) - 0.5;
    float clumps = Noise(p * 2.2) - 0.5;
    float strata = sin(p.y * 2.6 + 1.7 * Noise(p * vec2(0.35, 0.9)) * 3.0);
    return grain * 0.9 + clumps * 0.6 + strata * 0.45;
}
void main() {
#if TEXTURE
    vec4 colour = uColour * vColour * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#else
    vec4 colour = uColour * vColour;  // what the white texture gives: exactly 1
#endif
#if GRAIN
    if (uGrain > 0.0) colour.rgb *= 1.0 + uGrain * 0.16 * Sand(vWorld.xy);
#endif
#if LIT
    if (uLit > 0.5) {
        float len = length(vNormal);
        vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0, 0.0, -1.0);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, uToLight), 0.0);
        colour.rgb *= uLightColour * (uAmbient + (1.0 - uAmbient) * diffuse);
        // The glint: Blinn's half vector between the light and the eye, which looks along +z.
        if (uShine > 0.0) {
            float glint = pow(max(dot(n, normalize(uToLight + vec3(0.0, 0.0, -1.0))), 0.0), 48.0);
            colour.rgb += uLightColour * (uShine * glint);
        }
    }
#endif
    outColour = colour;
}
)";

// No matrix is applied: positions must arrive in clip space already, -1..1 with y up. The location
// numbers for position, uv and colour are those of the world shader, with the normal's slot 1 left
// out.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
out vec2 vUv;
out vec4 vColour;
void main() {
    gl_Position = vec4(aPosition, 0.0, 1.0);
    vUv = aUv;
    vColour = aColour;
}
)";

// This program has no variants and samples on every pixel, so an element of flat colour needs a
// white texture bound to keep its own colour. A v of 1 reads row 0, the image's top row.
const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 outColour;
void main() {
    outColour = vColour * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
}
)";

}  // namespace dd::gl
