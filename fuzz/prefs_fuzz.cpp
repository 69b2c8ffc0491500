// Stored values: a preference file as found on a device, then the menu and a level played on it.
// The first byte picks how the rest is read:
//   even: the bytes of prefs.sqlite itself (damaged files, foreign databases);
//   odd:  lines "key=value" stored in a healthy file, an int when the value reads as one, else
//         a float, else a string ("TotalUnlockedLevels=2147483647", "Money=-5").
#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <string>

#include "fuzz_common.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/pref_store.h"

namespace fs = std::filesystem;

namespace {

void StoreLines(const fs::path& file, std::string_view text) {
    auto store = dd::PrefStore::Open(file);
    if (!store) return;
    while (!text.empty()) {
        size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        int i = 0;
        float f = 0;
        const char* last = value.data() + value.size();
        if (auto r = std::from_chars(value.data(), last, i); r.ec == std::errc() && r.ptr == last)
            store->SetInt(key, i);
        else if (auto r = std::from_chars(value.data(), last, f);
                 r.ec == std::errc() && r.ptr == last)
            store->SetFloat(key, f);
        else
            store->SetString(key, value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fs::path dir = dd::fuzz::FuzzContent().parent_path() / "data";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite";
    const std::string_view rest = dd::fuzz::AsText(data + 1, size - 1);
    if (data[0] % 2 == 0)
        dd::fuzz::WriteContentFile("../data/prefs.sqlite", rest);
    else
        StoreLines(file, rest);

    auto store = dd::PrefStore::Open(file);
    dd::PlayerPrefs::SetStore(store.get());
    dd::fuzz::PlayFrames("Loader", 40);  // the bot presses play: the stored level loads
    dd::PlayerPrefs::SetStore(nullptr);
    return 0;
}
