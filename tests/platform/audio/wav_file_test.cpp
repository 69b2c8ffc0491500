/*
 * Checks that WAV data survives writing and reading, that several sample encodings decode to the
 * right floats, and that damaged input is refused with a useful message. Clips go out through
 * EncodeWav or SaveWav and come back through ParseWav or LoadWav. For what the encoder is not
 * asked to write, Build assembles the bytes from a WavLayout, whose defaults describe 16-bit mono
 * PCM. A test changes a few fields of the layout and compares either the decoded samples or the
 * error text.
 */
#include "platform/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace dd {
namespace {

// Builds a WAV image field by field, so a test can damage exactly one of them.
struct WavLayout {
    // The code stored in the fmt chunk: 1 is integer PCM, 3 is IEEE float.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool extensible = false;
    bool junkChunk = false;  // an odd-sized chunk before fmt, which needs its pad byte skipped
    bool withFmt = true;
    bool withData = true;
};

// Writes the lowest byte first, as RIFF requires, whatever the byte order of the host. Put(out,
// 0x1234, 2) appends 34 12; higher bytes that do not fit in the count are dropped.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so a shorter name needs its trailing space, as
// in "fmt ".
void Tag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

std::vector<uint8_t> Build(const WavLayout& s) {
    std::vector<uint8_t> out;
    Tag(out, "RIFF");
    Put(out, 0, 4);  // readers must not trust this size
    Tag(out, "WAVE");
    if (s.junkChunk) {
        Tag(out, "LIST");
        Put(out, 3, 4);
        // Four bytes after a declared size of 3: the zero is the pad that brings the next chunk to
        // an even offset.
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    if (s.withFmt) {
        Tag(out, "fmt ");
        // The extensible form adds a 2-byte extension length and 22 bytes of extension to the
        // plain 16, which makes 40.
        Put(out, s.extensible ? 40 : 16, 4);
        // 0xFFFE only says that the real format code stands in the sub-format further down.
        Put(out, s.extensible ? 0xFFFE : s.format, 2);
        Put(out, s.channels, 2);
        Put(out, s.rate, 4);
        // Bytes per second, then bytes per frame: the defaults give 8000 × 1 × 16 / 8 = 16000 and
        // 2.
        Put(out, s.rate * s.channels * s.bits / 8, 4);
        Put(out, s.channels * s.bits / 8, 2);
        Put(out, s.bits, 2);
        if (s.extensible) {
            Put(out, 22, 2);
            Put(out, s.bits, 2);
            Put(out, 0, 4);
            Put(out, s.format, 2);  // sub-format GUID starts with the format code
            out.insert(out.end(), 14, 0);
        }
    }
    if (s.withData) {
        Tag(out, "data");
        // The size is that of the data as given, with no pad byte added, so a test can end the
        // file in the middle of a frame.
        Put(out, uint32_t(s.data.size()), 4);
        out.insert(out.end(), s.data.begin(), s.data.end());
    }
    return out;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        uint32_t u;
        // Copies the bit pattern; a cast to uint32_t would convert the value and lose the
        // fraction.
        std::memcpy(&u, &v, 4);
        Put(out, u, 4);
    }
    return out;
}

TEST(WavFile, RoundTripIsExactForInt16Samples) {
    // Holds both ends of the int16 range, and an even count so that the same values also form four
    // stereo frames.
    const std::vector<int16_t> values = {0, 1, -1, 32767, -32768, 12345, -23456, 77};
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        AudioClip clip = ClipFromInt16("tick", 22050, channels, values);
        WavResult back = ParseWav(EncodeWav(clip), "memory", "tick");
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.clip->sampleRate, 22050);
        EXPECT_EQ(back.clip->channels, channels);
        // Floats can be compared exactly here: an int16 divided by 32768 fits a float without
        // rounding.
        EXPECT_EQ(back.clip->samples, clip.samples);
        EXPECT_EQ(ToInt16(*back.clip), values);
    }
}

TEST(WavFile, SaveAndLoadThroughAFile) {
    // Six samples in two channels are three frames, hence the duration of 3 / 44100 s below.
    AudioClip clip{"ignored", 44100, 2, {0.5f, -0.5f, 1.5f, -2.0f, 0.25f, 0.0f}};
    auto path = std::filesystem::path(testing::TempDir()) / "dd_audio_roundtrip.wav";
    ASSERT_EQ(SaveWav(clip, path), "");
    WavResult back = LoadWav(path);
    // Removed before the checks, so a failed load does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.clip->name, "dd_audio_roundtrip");  // named after the file
    // Out-of-range samples are clamped to full scale on the way out.
    const std::vector<float> expected = {0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f, 0.25f, 0.0f};
    EXPECT_EQ(back.clip->samples, expected);
    EXPECT_FLOAT_EQ(back.clip->DurationSeconds(), 3.0f / 44100.0f);
}

TEST(WavFile, ReadsOtherEncodings) {
    struct Case {
        const char* what;
        WavLayout layout;
        std::vector<float> expected;
    };
    // Integers are divided by half their range. In 8 bits 128 is the zero point, so 255 gives 127
    // / 128. In 24 bits the bytes 00 00 40 are 0x400000, or 4194304 / 8388608 = 0.5, and ff ff ff
    // must be sign-extended to -1. The last case has three bytes for 2-byte frames, so the lone 7
    // is dropped.
    const Case cases[] = {
        {"8-bit unsigned", {.bits = 8, .data = {128, 255, 0}}, {0.0f, 127.0f / 128.0f, -1.0f}},
        {"24-bit",
         {.bits = 24, .data = {0, 0, 0x40, 0xff, 0xff, 0xff}},
         {0.5f, -1.0f / 8388608.0f}},
        {"32-bit int", {.bits = 32, .data = {0, 0, 0, 0xc0}}, {-0.5f}},
        {"32-bit float",
         {.format = 3, .bits = 32, .data = FloatBytes({0.25f, -0.75f})},
         {0.25f, -0.75f}},
        {"extensible PCM", {.bits = 16, .data = {0, 0x40}, .extensible = true}, {0.5f}},
        {"padded extra chunk", {.bits = 16, .data = {0, 0xc0}, .junkChunk = true}, {-0.5f}},
        {"truncated to whole frames", {.bits = 16, .data = {0, 0x40, 7}}, {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavResult r = ParseWav(Build(c.layout), "memory", "x");
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.clip->samples, c.expected);
    }
}

TEST(WavFile, DamagedFilesNameTheFileAndField) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* field;
    };
    // Starts from a valid file with one silent sample and applies a single change, so an error can
    // be traced to that change.
    auto damaged = [](auto change) {
        WavLayout s{.data = {0, 0}};
        change(s);
        return Build(s);
    };
    std::vector<uint8_t> shortFmt = Build({.data = {0, 0}});
    // Offset 16 is the low byte of the size: 12 bytes of RIFF header, then the 4-byte tag. It
    // turns 16 into 8, too small for the fields that follow.
    shortFmt[16] = 8;  // fmt chunk size
    const Case cases[] = {
        {"empty", {}, "header"},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "header"},
        {"no fmt", damaged([](WavLayout& s) { s.withFmt = false; }), "fmt chunk: missing"},
        {"no data", damaged([](WavLayout& s) { s.withData = false; }), "data chunk: missing"},
        {"short fmt", shortFmt, "fmt chunk: size"},
        {"ADPCM", damaged([](WavLayout& s) { s.format = 2; }), "fmt chunk: format code is 2"},
        {"3 channels", damaged([](WavLayout& s) { s.channels = 3; }), "fmt chunk: channels is 3"},
        {"12 bits", damaged([](WavLayout& s) { s.bits = 12; }), "fmt chunk: bits per sample is 12"},
        {"rate 0", damaged([](WavLayout& s) { s.rate = 0; }), "fmt chunk: sample rate"},
        {"NaN sample", damaged([](WavLayout& s) {
             s.format = 3;
             s.bits = 32;
             // The first sample is valid, so the message has to give index 1, counted from zero.
             s.data = FloatBytes({0.0f, NAN});
         }),
         "data chunk: sample 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavResult r = ParseWav(c.bytes, "content/audio/bad.wav", "bad");
        EXPECT_FALSE(r);
        // rfind with position 0 can match only at the start, so this requires the message to begin
        // with the source name.
        EXPECT_EQ(r.error.rfind("content/audio/bad.wav: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.field), std::string::npos) << r.error;
    }
    WavResult missing = LoadWav("/nonexistent/dir/gone.wav");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("/nonexistent/dir/gone.wav"), std::string::npos);
}

}  // namespace
}  // namespace dd
