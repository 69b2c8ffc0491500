#pragma once
// Internal to the GL backend: the shader programs and their building.
#include <string>

#include "platform/render/gl_api.h"

namespace dd::gl {

// Attribute slots shared by the world and canvas programs and the vertex array setup.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColour = 3 };

// The first line(s) of every shader for this context: "#version 330 core" on desktop GL,
// "#version 300 es" plus a default precision on GLES.
std::string ShaderHeader(const Api& gl);

// Compiles and links a program from the bodies (without #version); 0 after a log line naming
// `name` and the compiler's message.
GLuint BuildProgram(const Api& gl, const std::string& header, const char* vertexBody,
                    const char* fragmentBody, const char* name);

// What follows the header in a variant of the world program: "#define GRAIN 0|1" (the sand's
// grain), "#define LIT 0|1" (lighting) and "#define TEXTURE 0|1" (an image; without one the
// draw's colours stand alone, as the white texture would leave them).
std::string WorldVariantDefines(bool grain, bool lit, bool texture);

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

}  // namespace dd::gl
