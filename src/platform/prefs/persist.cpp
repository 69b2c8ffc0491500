#include "platform/prefs/persist.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dd::prefs_persist {
namespace {
std::function<bool()>& SavedForTest() {
    static std::function<bool()> saved;
    return saved;
}
}  // namespace

void AfterWrite() {
#ifdef __EMSCRIPTEN__
    // The page's script defines the copy; under node the files are the real ones already.
    EM_ASM({
        if (Module['ddPersist']) Module['ddPersist']();
    });
#endif
}

bool Saved() {
    if (SavedForTest()) return SavedForTest()();
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({
               return Module['ddPersistSaved'] ? (Module['ddPersistSaved']() ? 1 : 0) : 1;
           }) != 0;
#else
    return true;
#endif
}

void SetSavedForTest(std::function<bool()> saved) {
    SavedForTest() = std::move(saved);
}

}  // namespace dd::prefs_persist
