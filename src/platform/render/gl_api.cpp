/*
 * Fills the GL function table by name, stopping at the first lookup that returns null.
 */
#include "platform/render/gl_api.h"

namespace dd::gl {

bool Api::Load(GlProcLoader loader, std::string& missing) {
    if (loader == nullptr) {
        missing = "(no loader given)";
        return false;
    }
// CullFace is looked up as "glCullFace"; entries loaded before a failure stay set.
#define DD_GL_LOAD(type, name)                         \
    name = reinterpret_cast<type>(loader("gl" #name)); \
    if (name == nullptr) {                             \
        missing = "gl" #name;                          \
        return false;                                  \
    }
    DD_GL_FUNCTIONS(DD_GL_LOAD)
#undef DD_GL_LOAD
    return true;
}

}  // namespace dd::gl
