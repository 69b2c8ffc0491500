/*
 * Plays the digging clip from LateUpdate, rate-limited by unscaled time, while the Cutter reports
 * sand being cut.
 */
#include "gameplay/dig_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "terrain/digging.h"

void DigSound::LateUpdate() {
    auto* cutter = GetComponent<Cutter>();
    if (!cutter || !cutter->cutSand || !source || !digSound) return;
    const double now = dd::Time::unscaledTime();
    // At 60 frames per second and 0.09 s, five frames (0.083 s) are too few, so it plays every
    // sixth.
    if (now - lastPlay_ < interval) return;
    lastPlay_ = now;
    source->PlayOneShot(digSound, volume);
}
