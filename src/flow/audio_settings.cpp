/*
 * Shows two stored switches, sound and music, and applies them to the running game. A click writes
 * the preference first and then refreshes each switch component in the scene, because the Check
 * methods read the stored value back instead of being passed it. Sound takes effect through the
 * listener volume, music through the sound manager.
 */
#include "flow/audio_settings.h"

#include "flow/pref_handler.h"
#include "flow/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace {
// The references are optional scene fields, so an unset one is skipped.
void Show(dd::ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void AudioSettings::CheckSoundStatus() {
    int status = PrefHandler::SoundStatus();
    if (status != 0 && status != 1) return;
    bool soundOn = status == 1;
    Show(on, soundOn);
    Show(off, !soundOn);
    if (TxtSound) TxtSound->text = soundOn ? "SOUND ON" : "SOUND OFF";
    dd::AudioListener::SetVolume(soundOn ? 1.0f : 0.0f);
}

void AudioSettings::SoundClicked() {
    PrefHandler::SetSoundStatus(PrefHandler::SoundStatus() == 1 ? 0 : 1);
    // Every switch of the scene shows the new state (the menu's and the settings page's).
    for (AudioSettings* s : dd::FindObjectsOfType<AudioSettings>(true)) s->CheckSoundStatus();
}

void AudioSettings::ChangeSettings() {
    if (SoundManager* manager = SoundManager::Instance.get()) manager->SetIsOn(!manager->IsOn());
    SoundClicked();
}

void MusicSettings::CheckMusicStatus() {
    const bool musicOn = PrefHandler::MusicOn();
    Show(on, musicOn);
    Show(off, !musicOn);
    if (TxtMusic) TxtMusic->text = musicOn ? "MUSIC ON" : "MUSIC OFF";
}

void MusicSettings::MusicClicked() {
    // Must precede the refresh loop, or the labels would show the old state.
    PrefHandler::SetMusicOn(!PrefHandler::MusicOn());
    if (SoundManager* manager = SoundManager::Instance.get()) manager->ApplyMusicStatus();
    for (MusicSettings* s : dd::FindObjectsOfType<MusicSettings>(true)) s->CheckMusicStatus();
}
