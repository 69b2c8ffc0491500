/*
 * Connects sound components to a replaceable backend. A play call reaches the current engine's
 * service, where Prepare finds the clip's id or loads the clip, and the backend then plays that
 * id. Ids belong to one backend, so installing another empties the map and clips load again on
 * their next use.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/silent_audio.h"
#include "platform/core/engine.h"

namespace dd {

AudioService::AudioService(Engine& engine)
    : engine_(engine), backend_(std::make_unique<SilentAudio>()) {
    backend_->oneShotCap = kGameOneShotCap;
    backend_->mixCeiling = kGameMixCeiling;
}
AudioService::~AudioService() = default;

void AudioService::OnEndFrame() {
    backend_->Update(engine_.time().unscaledDeltaTime);
}

// The backend must not be null, as it is used right after the move. The volume is read first
// because the move destroys the old backend; a game silenced at 0 stays silent on the new one.
void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
    float volume = backend_->GetListenerVolume();
    backend_ = std::move(backend);
    backend_->SetListenerVolume(volume);
    backend_->oneShotCap = kGameOneShotCap;
    backend_->mixCeiling = kGameMixCeiling;
    loaded_.clear();
}

AudioClipId AudioService::Prepare(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return {};
    auto it = loaded_.find(clip.get());
    if (it != loaded_.end()) {
        // The map is keyed by address and its weak_ptr does not keep the clip alive, so only an
        // unexpired entry proves that the id is this clip's.
        if (!it->second.first.expired()) return it->second.second;
        backend_->UnloadClip(it->second.second);  // a new clip at the address of a dead one
    }
    AudioClipId id;
    if (clip->makeInSteps && !backend_->Audible()) {
        id = backend_->LoadClip(AudioClip{clip->name, clip->sampleRate, clip->channels, {}});
    } else {
        // Runs every slice ClipReady has not yet run, so playing too early puts all the remaining
        // work into this frame.
        clip->Realise();
        if (clip->remakeInSteps && backend_->Audible()) {
            // The device's copy is all that plays: keeping ours too would hold the tune twice
            // (about 10 MB each).
            id = backend_->TakeClip(*clip);
            clip->makeInSteps = clip->remakeInSteps;
        } else {
            id = backend_->LoadClip(*clip);
        }
    }
    loaded_[clip.get()] = {clip, id};
    return id;
}

bool AudioService::IsPrepared(const std::shared_ptr<AudioClip>& clip) const {
    auto it = loaded_.find(clip.get());
    return it != loaded_.end() && !it->second.first.expired();
}

namespace {
AudioService& Service() {
    return Engine::Current().Service<AudioService>();
}
}  // namespace

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c || mute) return;
    AudioService& s = Service();
    // The source's volume is clamped before scaling: volume 2 at scale 0.5 plays at 0.5, not 1.
    s.backend().PlayOneShot(s.Prepare(c), ClampVolume(volume) * volumeScale);
}

void AudioSource::Play() {
    if (!clip) return;
    AudioService& s = Service();
    s.backend().StopVoice(voice_);
    // A muted source still starts its voice, at volume 0, so that SetVolumeNow can make it heard
    // once mute is cleared.
    voice_ = s.backend().PlayVoice(s.Prepare(clip), VoiceDef{mute ? 0 : ClampVolume(volume), loop});
}

void AudioSource::Stop() {
    Service().backend().StopVoice(voice_);
}

bool AudioSource::isPlaying() const {
    return Service().backend().IsVoicePlaying(voice_);
}

bool AudioSource::ClipReady() {
    if (!clip) return false;
    AudioService& s = Service();
    // IsPrepared has to come before RealiseSome: Prepare may have put makeInSteps back after
    // handing over the samples, and a slice run then would start making the loaded clip again.
    if (!s.backend().Audible() || s.IsPrepared(clip)) return true;
    return clip->RealiseSome();
}

void AudioSource::SetVolumeNow(float value) {
    volume = value;
    Service().backend().SetVoiceVolume(voice_, mute ? 0 : ClampVolume(volume));
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

// Stops only the held voice; one-shots ring out. A source that never called Play skips the service
// lookup.
void AudioSource::OnDisable() {
    if (!voice_.IsNull()) Stop();
}

namespace AudioListener {
void SetVolume(float volume) {
    Service().backend().SetListenerVolume(volume);
}
float GetVolume() {
    return Service().backend().GetListenerVolume();
}
}  // namespace AudioListener

}  // namespace dd
