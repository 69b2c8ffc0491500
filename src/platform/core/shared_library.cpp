#include "platform/core/shared_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace dd {

#ifdef __EMSCRIPTEN__
// Everything is linked in: nothing is opened, and DD_LIBRARY_BIND takes the functions' addresses.
SharedLibrary::SharedLibrary(const char*) {}

void* SharedLibrary::Symbol(const char* name) {
    problem_ = std::string("no function ") + name + " (the web build opens no libraries)";
    return nullptr;
}
#else
SharedLibrary::SharedLibrary(const char* soname) {
    // RTLD_NOW: a library whose own dependencies are missing fails here, not at its first call.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        problem_ = why != nullptr ? why : "cannot open it";
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (handle_ == nullptr) return nullptr;
    void* found = dlsym(handle_, name);
    if (found == nullptr && problem_.empty()) problem_ = std::string("no function ") + name;
    return found;
}
#endif

}  // namespace dd
