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

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

}  // namespace dd::gl
