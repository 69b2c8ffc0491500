// The yardstick for a windowed start: a bare SDL window with a GL 3.3 core context that clears
// once, swaps and exits, against which `digdrop --frames 1` in a window is timed
// (bench/RESULTS.md).
//
// Built a second time as shader_window (DD_GAME_SHADERS): the same window also compiles the
// game's two shader programs and draws a triangle with each, nothing else of the game, so that
// what a software GL driver holds for compiling them is measured apart from what the game holds.
#ifdef DD_GAME_SHADERS
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

#ifdef DD_GAME_SHADERS
#include <SDL_opengl_glext.h>

#include <string>

// The game's shader bodies (platform/render/gl_program.cpp; its header brings the engine's own GL
// declarations, which clash with SDL's).
namespace dd::gl {
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;
}  // namespace dd::gl

namespace {

GLuint Shader(GLenum kind, const char* body) {
    const std::string text = std::string("#version 330 core\n") + body;
    const char* source = text.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Compiles and links a program and draws one triangle with it; false if it did not link.
bool DrawWith(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return linked == GL_TRUE;
}

bool DrawGameShaders() {
    GLuint vertexArray = 0, buffer = 0, texture = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    const float triangle[] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);  // the position slot
    glEnableVertexAttribArray(0);
    const unsigned white = 0xffffffffu;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // As the game draws: the world with depth, then the canvas blended over it.
    glEnable(GL_DEPTH_TEST);
    const bool world = DrawWith(dd::gl::kWorldVertex, dd::gl::kWorldFragment);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const bool canvas = DrawWith(dd::gl::kCanvasVertex, dd::gl::kCanvasFragment);
    glFinish();
    return world && canvas;
}

}  // namespace
#endif

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
#ifdef DD_GAME_SHADERS
    if (!DrawGameShaders()) {
        std::fprintf(stderr, "shader_window: a program did not link\n");
        return 1;
    }
#endif
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
