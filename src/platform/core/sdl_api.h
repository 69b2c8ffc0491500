#pragma once
// The SDL2 functions the engine calls (window, input, GL context, audio conversion, surfaces),
// loaded on first use (shared_library.h): a headless run that opens no window, plays no sound and
// draws no text never loads SDL2 and the window-system and sound-server libraries it links
// (X11, Wayland, PulseAudio, ...). Main thread.
#include <SDL.h>

#include "platform/core/shared_library.h"

// Named without their SDL_ prefix.
#define DD_SDL_FUNCTIONS(X)                 \
    X(SDL_, GetError)                       \
    X(SDL_, InitSubSystem)                  \
    X(SDL_, QuitSubSystem)                  \
    X(SDL_, SetHintWithPriority)            \
    X(SDL_, ResetHint)                      \
    X(SDL_, GetTicks64)                     \
    X(SDL_, GetCurrentVideoDriver)          \
    X(SDL_, GetCurrentAudioDriver)          \
    X(SDL_, CreateWindow)                   \
    X(SDL_, DestroyWindow)                  \
    X(SDL_, GetWindowSize)                  \
    X(SDL_, SetWindowFullscreen)            \
    X(SDL_, EnableScreenSaver)              \
    X(SDL_, DisableScreenSaver)             \
    X(SDL_, PollEvent)                      \
    X(SDL_, AddEventWatch)                  \
    X(SDL_, DelEventWatch)                  \
    X(SDL_, GL_ResetAttributes)             \
    X(SDL_, GL_SetAttribute)                \
    X(SDL_, GL_CreateContext)               \
    X(SDL_, GL_DeleteContext)               \
    X(SDL_, GL_MakeCurrent)                 \
    X(SDL_, GL_SetSwapInterval)             \
    X(SDL_, GL_GetDrawableSize)             \
    X(SDL_, GL_SwapWindow)                  \
    X(SDL_, GL_GetProcAddress)              \
    X(SDL_, NewAudioStream)                 \
    X(SDL_, FreeAudioStream)                \
    X(SDL_, AudioStreamPut)                 \
    X(SDL_, AudioStreamGet)                 \
    X(SDL_, AudioStreamFlush)               \
    X(SDL_, AudioStreamAvailable)           \
    X(SDL_, CreateRGBSurfaceWithFormatFrom) \
    X(SDL_, ConvertSurfaceFormat)           \
    X(SDL_, FreeSurface)                    \
    X(SDL_, LockSurface)                    \
    X(SDL_, UnlockSurface)                  \
    X(SDL_, AllocRW)                        \
    X(SDL_, RWFromConstMem)                 \
    X(SDL_, FreeRW)

namespace dd {

struct SdlApi {
    DD_SDL_FUNCTIONS(DD_LIBRARY_FIELD)
};

// Null, after one log line, when SDL2 or one of these functions is missing: no window opens, the
// game plays silently, and text, pictures and screenshots fail with their own errors.
const SdlApi* Sdl();

}  // namespace dd
