// digdrop-sounds: hear or export the game's synthesised sounds while tuning them.
//   digdrop-sounds --out DIR        writes each effect and music.wav into DIR, with the time each
//                                   took to make
//   digdrop-sounds --play [NAME..]  plays them (all, or the named ones) on the sound device
// The game itself makes these clips at start-up; nothing written here is read back.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/builtin_sounds.h"
#include "platform/audio/sdl_mixer_audio.h"
#include "platform/audio/wav_file.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: digdrop-sounds --out DIR | --play [win|ball|hit ...]\n");
    return 2;
}

std::vector<dd::AudioClip> Pick(const std::vector<std::string>& names) {
    std::vector<dd::AudioClip> clips;
    if (names.empty()) {
        for (std::string_view name : dd::sounds::BuiltInSoundNames())
            clips.push_back(*dd::sounds::MakeBuiltInSound(name));
        auto start = std::chrono::steady_clock::now();
        clips.push_back(*dd::sounds::MakeBuiltInSound("music"));
        std::printf("music made in %.1f ms\n", std::chrono::duration<double, std::milli>(
                                                   std::chrono::steady_clock::now() - start)
                                                   .count());
    }
    for (const std::string& name : names) {
        if (auto clip = dd::sounds::MakeBuiltInSound(name))
            clips.push_back(std::move(*clip));
        else
            std::fprintf(stderr, "digdrop-sounds: no sound named '%s'\n", name.c_str());
    }
    return clips;
}

int Export(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const dd::AudioClip& clip : Pick({})) {
        std::filesystem::path path = dir / (clip.name + ".wav");
        if (std::string error = dd::SaveWav(clip, path); !error.empty()) {
            std::fprintf(stderr, "digdrop-sounds: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s  %.3f s  peak %.2f\n", path.string().c_str(), clip.DurationSeconds(),
                    dd::PeakLevel(clip));
    }
    return 0;
}

int Play(const std::vector<std::string>& names) {
    dd::SdlMixerAudio audio;
    if (!audio.IsDeviceOpen()) return 1;
    for (const dd::AudioClip& clip : Pick(names)) {
        std::printf("%s  %.3f s\n", clip.name.c_str(), clip.DurationSeconds());
        audio.PlayOneShot(audio.LoadClip(clip), 1.0f);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(int(clip.DurationSeconds() * 1000.0f) + 400));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--out") return Export(args[1]);
    if (!args.empty() && args[0] == "--play") return Play({args.begin() + 1, args.end()});
    return Usage();
}
