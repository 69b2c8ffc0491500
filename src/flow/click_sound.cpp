/*
 * Passes a button click on to the sound manager, if any.
 */
#include "flow/click_sound.h"

#include "flow/sound_manager.h"

void ClickSound() {
    if (SoundManager::Instance) SoundManager::Instance->Ball();
}
