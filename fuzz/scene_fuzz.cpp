// A scene file: loaded, and a few frames played with the bot digging.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dd::fuzz::WriteContentFile("scenes/fuzz.json", dd::fuzz::AsText(data, size));
    dd::fuzz::PlayFrames("fuzz", 30);
    return 0;
}
