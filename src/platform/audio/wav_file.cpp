/*
 * Turns WAV bytes into float clips and clips back into 16-bit WAV bytes. ParseWav walks the chunks
 * up to the first data chunk, checks the format it met on the way, and only then decodes the
 * samples through DecodeSample; the first problem it reports ends the parse with an error and no
 * clip. LoadWav and SaveWav wrap ParseWav and EncodeWav with file access, and the small byte
 * helpers fix the little-endian order in both directions.
 */
#include "platform/audio/wav_file.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace dd {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV is little-endian whatever the host is.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

struct Format {
    uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

// Integer samples are divided by half their range, so the lowest code becomes -1: for 16 bits,
// 0x8000 reads as -32768 and gives -1. ParseWav admits only known codes and bit depths before
// calling this, so the default case means 32-bit PCM.
float DecodeSample(const uint8_t* p, const Format& f) {
    if (f.code == kFormatFloat) {
        uint32_t u = ReadU32(p);
        float v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    switch (f.bits) {
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return float(int16_t(ReadU16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down by 8 carries
            // the sign: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
            return float(v >> 8) / 8388608.0f;
        }
        default:
            return float(double(int32_t(ReadU32(p))) / 2147483648.0);
    }
}

}  // namespace

WavResult ParseWav(std::span<const uint8_t> bytes, const std::string& source,
                   std::string clipName) {
    auto fail = [&](const auto&... what) {
        return WavResult{std::nullopt, log::Concat(source, ": ", what...)};
    };

    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("header: not a RIFF WAVE file");

    std::optional<Format> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t at = 12;
    // A RIFF size that disagrees with the file is common in the wild; the chunks decide.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        uint32_t size = ReadU32(chunk + 4);
        size_t bodyAt = at + 8;
        // The loop condition guarantees the 8 header bytes, so this cannot wrap below zero.
        size_t available = bytes.size() - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available)
                return fail("fmt chunk: size is ", size, ", expected at least 16 within the file");
            const uint8_t* f = chunk + 8;
            // The highest field read here ends at byte 16 of the body, which is why a smaller
            // chunk is refused above.
            Format fm{ReadU16(f), ReadU16(f + 2), int(ReadU32(f + 4)), ReadU16(f + 14)};
            if (fm.code == kFormatExtensible) {
                if (size < 40)
                    return fail("fmt chunk: extensible header is ", size, " bytes, expected 40");
                fm.code = ReadU16(f + 24);  // the first two bytes of the sub-format GUID
            }
            format = fm;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A truncated file keeps the whole frames it still has.
            data = bytes.subspan(bodyAt, std::min<size_t>(size, available));
            haveData = true;
            // The scan ends at the first data chunk, so a fmt chunk that comes after it is not
            // seen and the parse fails with fmt missing.
            break;
        }
        if (size > available) break;
        // A chunk of 5 bytes whose body starts at 20 puts the next header at 26, not 25.
        at = bodyAt + size + (size & 1);  // chunks are padded to even sizes
    }

    if (!format) return fail("fmt chunk: missing");
    const Format& f = *format;
    if (f.code != kFormatPcm && f.code != kFormatFloat)
        return fail("fmt chunk: format code is ", f.code, ", expected 1 (PCM) or 3 (float)");
    if (f.channels != 1 && f.channels != 2)
        return fail("fmt chunk: channels is ", f.channels, ", expected 1 or 2");
    // A stored rate above the int range turns negative in the cast, so the lower bound catches it
    // too.
    if (f.sampleRate <= 0 || f.sampleRate > 384000)
        return fail("fmt chunk: sample rate is ", f.sampleRate);
    if (f.code == kFormatFloat && f.bits != 32)
        return fail("fmt chunk: bits per sample is ", f.bits, ", expected 32 for float");
    if (f.code == kFormatPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        return fail("fmt chunk: bits per sample is ", f.bits, ", expected 8, 16, 24 or 32");
    if (!haveData) return fail("data chunk: missing");

    // The checks above leave at least one byte per sample and one channel, so the division below
    // has no zero divisor. Dividing before multiplying drops a partial frame: 10 bytes of 16-bit
    // stereo are 2 frames of 4 bytes, so 4 values.
    const size_t frameBytes = size_t(f.bits / 8) * size_t(f.channels);
    const size_t values = data.size() / frameBytes * size_t(f.channels);
    AudioClip clip{std::move(clipName), f.sampleRate, f.channels, {}};
    clip.samples.resize(values);
    for (size_t i = 0; i < values; ++i) {
        float v = DecodeSample(data.data() + i * size_t(f.bits / 8), f);
        // Only float files can get here with a NaN or infinity; one such sample rejects the whole
        // clip.
        if (!std::isfinite(v)) return fail("data chunk: sample ", i, " is not a finite number");
        clip.samples[i] = v;
    }
    return WavResult{std::move(clip), {}};
}

WavResult LoadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return WavResult{std::nullopt, path.string() + ": cannot open the file"};
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    return ParseWav(bytes, path.string(), path.stem().string());
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    std::vector<int16_t> pcm = ToInt16(clip);
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    const uint16_t blockAlign = uint16_t(2 * clip.channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of fmt chunk and 8 of data header,
    // plus the samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, uint16_t(clip.channels));
    PutU32(out, uint32_t(clip.sampleRate));
    // Bytes per second: 44100 Hz stereo has 4-byte frames, so 176400.
    PutU32(out, uint32_t(clip.sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : pcm) PutU16(out, uint16_t(s));
    return out;
}

std::string SaveWav(const AudioClip& clip, const std::filesystem::path& path) {
    // Checked before the file is opened, because opening truncates it: an invalid clip leaves an
    // existing file as it was.
    if (std::string why = ValidateClip(clip); !why.empty()) return path.string() + ": " + why;
    std::vector<uint8_t> bytes = EncodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffered bytes, so a late write failure shows in the stream state tested
    // next.
    out.close();
    if (!out) return path.string() + ": cannot write the file";
    return {};
}

}  // namespace dd
