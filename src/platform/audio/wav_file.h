#pragma once
// WAV (RIFF WAVE) files to and from clips. Reads PCM of 8, 16, 24 or 32 bits and 32-bit float,
// mono or stereo, plain or in the extensible header; other chunks are skipped. Writes 16-bit PCM.
// Works on memory too, so callers and tests need no files. No SDL: this runs on every target.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dd {

struct WavResult {
    std::optional<AudioClip> clip;  // set on success
    // On failure: the file (or source label) and the field at fault, e.g.
    // "content/audio/win.wav: fmt chunk: bits per sample is 12, expected 8, 16, 24 or 32".
    std::string error;

    explicit operator bool() const { return clip.has_value(); }
};

// Parses WAV bytes. `source` names them in errors; `clipName` becomes the clip's name.
WavResult ParseWav(std::span<const uint8_t> bytes, const std::string& source, std::string clipName);

// Reads a WAV file; the clip is named after the file's stem ("win" for ".../win.wav").
WavResult LoadWav(const std::filesystem::path& path);

// The clip as a 16-bit PCM WAV image. The clip must be valid (ValidateClip).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

// Writes EncodeWav(clip) to `path`, replacing it. Returns "" or an error naming the file.
std::string SaveWav(const AudioClip& clip, const std::filesystem::path& path);

}  // namespace dd
