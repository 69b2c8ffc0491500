#pragma once
// C libraries opened on first use (dlopen of their soname) instead of at program start, so a run
// that never calls them never pays for loading them and all they depend on.
//
// A library's functions are gathered into a table (a struct of function pointers typed from the
// library's own header). `LoadLibraryApi` fills it; when the library or any of its functions is
// missing it logs one line and returns null, and the caller degrades (silent audio, no text, a
// picture that fails to load) instead of crashing.
//
// A library once opened stays loaded for the rest of the process: SDL's satellite libraries keep
// global state that must outlive every object using it.
//
// The web build links its libraries statically: there the table holds the linked functions
// themselves and nothing is opened (`DD_LIBRARY_BIND`).
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace dd {

class SharedLibrary {
public:
    // Opens `soname` ("libSDL2_ttf-2.0.so.0"); on failure Problem() says why.
    explicit SharedLibrary(const char* soname);

    // Sets `fn` to the function named `symbol`, or to null with the problem recorded.
    template <class Fn>
    void Find(Fn*& fn, const char* symbol) {
        fn = reinterpret_cast<Fn*>(Symbol(symbol));
    }

    // True while the library is open and every Find so far found its function.
    bool IsComplete() const { return problem_.empty(); }
    // Empty, or the first problem met (the loader's message, or "no function <name>").
    const std::string& Problem() const { return problem_; }

private:
    void* Symbol(const char* name);

    [[maybe_unused]] void* handle_ = nullptr;  // unused in the web build
    std::string problem_;
};

// The table of `soname`'s functions, filled by `bind(library, table)`; null, after one log line
// "<tag>: cannot load <soname> (<problem>); <consequence>", when anything is missing.
template <class Api, class Bind>
std::unique_ptr<const Api> LoadLibraryApi(const char* soname, Bind bind, std::string_view tag,
                                          std::string_view consequence) {
    SharedLibrary library(soname);
    auto api = std::make_unique<Api>();
    if (library.IsComplete()) bind(library, *api);
    if (!library.IsComplete()) {
        log::Error(tag, ": cannot load ", soname, " (", library.Problem(), "); ", consequence);
        return nullptr;
    }
    return api;
}

// LoadLibraryApi on the first call only; the table is then kept, never freed, for the rest of the
// process (static objects may still call the library while the program exits).
template <class Api, class Bind>
const Api* LoadLibraryApiOnce(const char* soname, Bind bind, std::string_view tag,
                              std::string_view consequence) {
    static const Api* const api = LoadLibraryApi<Api>(soname, bind, tag, consequence).release();
    return api;
}

}  // namespace dd

// A field of a function table, typed from the library's declaration of prefix##name.
#define DD_LIBRARY_FIELD(prefix, name) decltype(&::prefix##name) name = nullptr;
// Inside a `bind(library, api)` lambda: fills one field.
#ifdef __EMSCRIPTEN__
#define DD_LIBRARY_BIND(prefix, name) api.name = &::prefix##name;
#else
#define DD_LIBRARY_BIND(prefix, name) library.Find(api.name, #prefix #name);
#endif
