/*
 * Turns a level number into a scene name, and a scene name into what gets loaded.
 * LoadUnlockedLevel goes from stored progress to a name; ChooseLevelScene then leaves that name
 * alone, builds a scene for it, or names the last shipped level to replay. A level past the
 * shipped ones is built only from a candidate index stored in the preferences, which counts while
 * the stamp stored beside it matches the current parts. Those parts are cached per content root
 * and shared by the stamp, layout and scene functions.
 */
#include "flow/level_scenes.h"

#include <algorithm>
#include <cstdint>

#include "flow/game_manager.h"
#include "flow/level_generator.h"
#include "flow/pref_handler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/pref_batch.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/settings_file.h"

namespace {
// Stands in when there is no engine or its build list holds no numbered level.
constexpr int kDefaultLastLevel = 11;

// The static local registers the fields once, on the first call; both settings functions call this
// before they read.
void RegisterLevelFields() {
    using L = LevelSettings;
    static const dd::StructInfo& fields =
        dd::SettingsRecord<L>("LevelSettings")
            .Field("generated", &L::generated)
            .Field("proofSeeds", &L::proofSeeds, dd::FieldRange::Within(1, 50))
            .Field("candidates", &L::candidates, dd::FieldRange::Within(1, 100))
            .Field("proveAhead", &L::proveAhead, dd::FieldRange::Within(0, 100));
    (void)fields;
}

// Takes "lvl " followed by digits alone, with a value above zero: "lvl 12" gives 12, while "lvl 0"
// and "lvl 3b" are refused. The length limit (4 + 9 characters) keeps stoi from overflowing.
bool LevelOf(const std::string& scene, int& number) {
    if (scene.rfind("lvl ", 0) != 0 || scene.size() > 13) return false;  // 9 digits fit an int
    const std::string digits = scene.substr(4);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    number = std::stoi(digits);
    return number > 0;
}
}  // namespace

LevelSettings ParseLevelSettings(std::string_view jsonText, const std::string& fileName) {
    RegisterLevelFields();
    LevelSettings s;
    dd::SettingsReader(dd::SettingsFile::Levels, fileName).Read(jsonText, s);
    return s;
}

// Read on the first call and kept for the whole run, so later edits to the file are not seen.
// Without a file the defaults stand.
const LevelSettings& GeneratedLevelSettings() {
    static const LevelSettings settings = [] {
        RegisterLevelFields();
        LevelSettings s;
        const auto file = dd::Assets::ContentRoot() / "settings" / "levels.json";
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            dd::SettingsReader(dd::SettingsFile::Levels, dd::Assets::DisplayPath(file))
                .ReadFile(file, s);
        return s;
    }();
    return settings;
}

int LastShippedLevel() {
    int last = 0;
    if (dd::Engine* e = dd::Engine::CurrentOrNull())
        for (const std::string& name : e->scenes().buildList()) {
            int n = 0;
            if (LevelOf(name, n)) last = std::max(last, n);
        }
    return last > 0 ? last : kDefaultLastLevel;
}

// With generation off, a number past the end is held at the last shipped level: if that is 11,
// level 14 gives "lvl 11". Zero and below give "lvl 1".
std::string LevelSceneName(int level) {
    const int last = LastShippedLevel();
    if (level > last && !GeneratedLevelSettings().generated) level = last;
    return "lvl " + std::to_string(std::max(level, 1));
}

std::string ChosenCandidateKey(int level) {
    return "GeneratedLevel " + std::to_string(level);
}

namespace {
// Raised when the generator makes other levels from the same parts.
constexpr int kGrammarVersion = 1;

// The sets are hashed in their order, since a layout refers to a set by index and a reordering
// would change the level.
std::string Stamp(const levelgen::Parts& p) {
    std::string text = std::to_string(kGrammarVersion) + std::to_string(p.themeCount);
    for (const nlohmann::json* part :
         {&p.frame, &p.region, &p.goal, &p.environment, &p.failZone, &p.physicsSpinner,
          &p.transformSpinner, &p.peg, &p.cavity, &p.roundCavity, &p.slider, &p.hub})
        text += part->dump();
    for (const nlohmann::json& set : p.sets) text += set.dump();
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a: the same on every build
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    static const char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit back, four bits each, so leading zeros stay and the stamp has 16
    // characters.
    for (int i = 15; i >= 0; --i, hash >>= 4) out[std::size_t(i)] = kDigits[hash & 15];
    return out;
}

struct CurrentPartsCache {
    std::filesystem::path root;
    std::optional<levelgen::Parts> parts;
    std::string error, stamp;
    bool read = false;
};

// The parts of the current content root, read once per root.
const CurrentPartsCache& ReadCurrentParts() {
    static CurrentPartsCache cache;
    // A failed read is cached too, with its error and an empty stamp, and is not tried again until
    // the root changes. A new root replaces the parts, so pointers to the old ones must not be
    // kept.
    if (!cache.read || cache.root != dd::Assets::ContentRoot()) {
        cache.read = true;
        cache.root = dd::Assets::ContentRoot();
        cache.parts.emplace();
        cache.error.clear();
        cache.stamp.clear();
        if (levelgen::LoadParts("lvl " + std::to_string(LastShippedLevel()), *cache.parts,
                                cache.error))
            cache.stamp = Stamp(*cache.parts);
        else
            cache.parts.reset();
    }
    return cache;
}

const levelgen::Parts* CurrentParts(std::string& error) {
    const CurrentPartsCache& cache = ReadCurrentParts();
    error = cache.error;
    return cache.parts ? &*cache.parts : nullptr;
}

std::string PartsKey(int level) {
    return ChosenCandidateKey(level) + " Parts";
}
}  // namespace

std::string GeneratedPartsStamp() {
    return ReadCurrentParts().stamp;
}

// Empty means the level still needs proving; a negative value means proving found no candidate.
// When the parts can't be read the stamp is empty, and the stored choice is returned unchecked.
std::optional<int> ChosenCandidate(int level) {
    const std::string key = ChosenCandidateKey(level);
    if (!dd::PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string stamp = GeneratedPartsStamp();
    if (!stamp.empty() && dd::PlayerPrefs::GetString(PartsKey(level)) != stamp)
        return std::nullopt;  // proven with other parts: prove it again
    return dd::PlayerPrefs::GetInt(key, -1);
}

// A candidate counts only with the stamp of the parts it was proven with, so both go into one
// batch.
void StoreChosenCandidate(int level, int chosen) {
    dd::PrefBatch batch;
    batch.SetInt(ChosenCandidateKey(level), chosen)
        .SetString(PartsKey(level), GeneratedPartsStamp());
    dd::PlayerPrefs::Apply(batch);
}

std::optional<levelgen::Layout> GeneratedLevelLayout(int level, int candidate, std::string& error) {
    const levelgen::Parts* parts = CurrentParts(error);
    if (!parts) return std::nullopt;
    return levelgen::MakeLayout(level, candidate, int(parts->sets.size()), parts->themeCount,
                                !parts->slider.is_null());
}

std::optional<nlohmann::json> GeneratedLevelScene(int level, int candidate, std::string& error) {
    const levelgen::Parts* parts = CurrentParts(error);
    if (!parts) return std::nullopt;
    // The layout can be dereferenced because it comes from the same cached parts that were just
    // found.
    return levelgen::BuildScene(*GeneratedLevelLayout(level, candidate, error), *parts);
}

LevelSceneChoice ChooseLevelScene(const std::string& name) {
    LevelSceneChoice choice;
    int level = 0;
    if (!LevelOf(name, level) || level <= LastShippedLevel()) return choice;
    std::error_code ec;  // a made level kept as a file wins over making it again
    if (std::filesystem::exists(dd::Assets::ContentRoot() / "scenes" / (name + ".json"), ec))
        return choice;
    const std::string replay = "lvl " + std::to_string(LastShippedLevel());
    std::optional<int> chosen = ChosenCandidate(level);
    if (!chosen || *chosen < 0) {
        dd::log::Info("LEVELS: level ", level,
                      chosen ? " has no proven candidate" : " is not proven yet", "; replaying ",
                      replay);
        choice.fileName = replay;
        return choice;
    }
    std::string error;
    choice.scene = GeneratedLevelScene(level, *chosen, error);
    if (choice.scene) dd::log::Info("LEVELS: level ", level, " is candidate ", *chosen);
    if (!choice.scene) {
        dd::log::Error("LEVELS: level ", level, " cannot be made (", error, "); replaying ",
                       replay);
        choice.fileName = replay;
    }
    return choice;
}

// Currentlevel keeps the unlocked number even when LevelSceneName falls back to an earlier scene.
void LoadUnlockedLevel() {
    GameManager::Currentlevel = PrefHandler::TotalUnlockedLevels();
    dd::Engine::Current().scenes().LoadScene(LevelSceneName(GameManager::Currentlevel));
}
