#pragma once
// The SDL2_mixer functions the sound device uses, loaded when the device is first opened
// (platform/core/shared_library.h), so a run without sound never loads SDL2_mixer and what it
// brings in (decoders, synthesisers, sound servers). Main thread.
#include <SDL_mixer.h>

#include "platform/core/shared_library.h"

// Named without their Mix_ prefix.
#define DD_MIXER_FUNCTIONS(X) \
    X(Mix_, OpenAudioDevice)  \
    X(Mix_, QuerySpec)        \
    X(Mix_, AllocateChannels) \
    X(Mix_, CloseAudio)       \
    X(Mix_, QuickLoad_RAW)    \
    X(Mix_, FreeChunk)        \
    X(Mix_, PlayChannelTimed) \
    X(Mix_, HaltChannel)      \
    X(Mix_, Playing)          \
    X(Mix_, Volume)

namespace dd {

struct MixerApi {
    DD_MIXER_FUNCTIONS(DD_LIBRARY_FIELD)
};

// Null, after one log line, when SDL2_mixer or one of these functions is missing: the sound
// device then stays closed and the game plays silently.
const MixerApi* Mixer();

}  // namespace dd
