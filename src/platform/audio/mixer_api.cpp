/*
 * Fills one MixerApi from the DD_MIXER_FUNCTIONS list, the same list that declares its fields.
 */
#include "platform/audio/mixer_api.h"

namespace dd {

const MixerApi* Mixer() {
    return LoadLibraryApiOnce<MixerApi>(
        "libSDL2_mixer-2.0.so.0",
        []([[maybe_unused]] SharedLibrary& library, MixerApi& api) {
            DD_MIXER_FUNCTIONS(DD_LIBRARY_BIND)
        },
        "audio", "playing silently");
}

}  // namespace dd
