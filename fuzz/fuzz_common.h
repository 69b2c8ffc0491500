#pragma once
// Shared by the fuzz targets: a private copy of the shipped content to write fuzz inputs into,
// and a headless run of a few frames of play on it with the autoplay bot, as the game runs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dd::fuzz {

// <temp>/content, a copy of the source tree's content made on first use (removed at exit) whose
// build list also names the scene "fuzz". It is the content root from then on.
const std::filesystem::path& FuzzContent();

// Writes `bytes` to <fuzz content>/<relative>.
void WriteContentFile(const std::string& relative, std::string_view bytes);

// Plays `frames` headless frames from `scene` with the autoplay bot, on a fresh engine, with
// the current preferences. The scene may fail to load; nothing else may fail.
void PlayFrames(const std::string& scene, int frames);

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace dd::fuzz
