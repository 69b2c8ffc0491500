/*
 * Checks that a clip can be played and converts samples between float and int16. Both directions
 * scale by 32768, a power of two, so int16 values survive the round trip exactly.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace dd {

std::string ValidateClip(const AudioClip& clip) {
    const std::string who = "clip '" + clip.name + "': ";
    if (clip.channels != 1 && clip.channels != 2)
        return log::Concat(who, "channels is ", clip.channels, ", must be 1 or 2");
    if (clip.sampleRate <= 0) return log::Concat(who, "sampleRate is ", clip.sampleRate);
    // Needs the channel check above to have run: a count of 0 would make this modulo undefined.
    // Five values in stereo leave 1 over and are refused.
    if (clip.samples.size() % size_t(clip.channels) != 0)
        return log::Concat(who, "samples holds ", clip.samples.size(),
                           " values, not whole frames of ", clip.channels);
    for (float s : clip.samples)
        if (!std::isfinite(s)) return who + "samples holds a value that is not finite";
    return {};
}

AudioClip ClipFromInt16(std::string name, int sampleRate, int channels,
                        std::span<const int16_t> samples) {
    AudioClip clip{std::move(name), sampleRate, channels, {}};
    clip.samples.reserve(samples.size());
    for (int16_t s : samples) clip.samples.push_back(float(s) / 32768.0f);
    return clip;
}

std::vector<int16_t> ToInt16(const AudioClip& clip) {
    std::vector<int16_t> out;
    out.reserve(clip.samples.size());
    for (float s : clip.samples) out.push_back(SampleToInt16(s));
    return out;
}

// 1.0 scales to 32768, one more than int16_t holds, hence the upper clamp at 32767. Infinities
// become 0 too, not full scale.
int16_t SampleToInt16(float s) {
    // NaN would make lround undefined; it becomes silence.
    float scaled = std::isfinite(s) ? std::clamp(s * 32768.0f, -32768.0f, 32767.0f) : 0.0f;
    return int16_t(std::lround(scaled));
}

float PeakLevel(const AudioClip& clip) {
    float peak = 0.0f;
    // A NaN sample is passed over, since std::max keeps peak when the comparison is false.
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace dd
