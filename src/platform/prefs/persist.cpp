#include "platform/prefs/persist.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dd::prefs_persist {

void AfterWrite() {
#ifdef __EMSCRIPTEN__
    // The page's script defines the copy; under node the files are the real ones already.
    EM_ASM({
        if (Module['ddPersist']) Module['ddPersist']();
    });
#endif
}

}  // namespace dd::prefs_persist
