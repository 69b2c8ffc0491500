#pragma once
// Shared by the gameplay and flow tests: an engine with the level's shared state reset, stand-ins
// for the advertising layer and the scene files, and small builders for the level's objects.
#include <gtest/gtest.h>

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "flow/game_manager.h"
#include "flow/sound_manager.h"
#include "flow/ui_manager.h"
#include "gameplay/ball.h"
#include "gameplay/camera_controller.h"
#include "gameplay/fail_collider.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/components2d.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace level_test {

// The advertising layer stood in: records the hooks as "page 3" / "action 4" and keeps the latest
// reward-video callback for the test to answer.
struct FakeAds : AdManager {
    std::vector<std::string> calls;
    RewardVideoCallback pending;
    // None of the real manager's start-up (settings, launch, scene loads).
    void Awake() override {}
    void OnEnable() override {}
    void Start() override {}
    void Update() override {}
    void OnDisable() override {}
    void RunActions(PageType page, int level, int score) override {
        calls.push_back("page " + std::to_string(int(page)) + Args(level, score));
    }
    void RunActions(Actiontype action, int level, int score) override {
        calls.push_back("action " + std::to_string(int(action)) + Args(level, score));
    }
    void ShowRewardVideoWithCallback(RewardVideoCallback callback) override {
        pending = std::move(callback);
    }
    // Answers the pending request once.
    void Answer(bool rewarded) {
        ASSERT_TRUE(pending) << "no reward video was requested";
        auto callback = std::move(pending);
        pending = nullptr;
        callback(rewarded);
    }
    static std::string Args(int level, int score) {
        return level == 1 && score == 0
                   ? ""
                   : " (" + std::to_string(level) + ", " + std::to_string(score) + ")";
    }
};

inline std::string Page(PageType p) {
    return "page " + std::to_string(int(p));
}
inline std::string Action(Actiontype a) {
    return "action " + std::to_string(int(a));
}

// Scenes written in code: each builds its roots, then they are finished together as a scene file
// is (every tree built before the first Awake).
class CodeScenes : public dd::SceneSource {
public:
    std::map<std::string, std::function<void(dd::Engine&)>> scenes;
    std::unique_ptr<dd::PreparedScene> Prepare(const std::string& name,
                                               std::string& error) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) {
            error = "no such scene";
            return nullptr;
        }
        struct Prepared : dd::PreparedScene {
            std::function<void(dd::Engine&)> build;
            void Instantiate(dd::Engine& e) override { build(e); }
        };
        auto p = std::make_unique<Prepared>();
        p->build = it->second;
        return p;
    }
};

class LevelTest : public ::testing::Test {
protected:
    dd::Engine engine;
    std::vector<std::string> logLines;

    void SetUp() override {
        dd::log::SetSink(
            [this](dd::log::Level, std::string_view text) { logLines.emplace_back(text); });
        dd::PlayerPrefs::SetStore(nullptr);
        dd::PlayerPrefs::DeleteAll();
        dd::Random::InitState(7);
        UIManager::CurrentState = UIManager::GameState::Play;
        UIManager::count = 0;
        FailCollider::BowlCollectedCount = 0;
        GameManager::Currentlevel = 0;
    }
    void TearDown() override { dd::log::SetSink(nullptr); }

    void Frame() { engine.Tick(1.0f / 60); }
    void RunFor(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) Frame();
    }

    // ---- builders; objects are created active, so each one's Awake runs at once ----

    CameraController* MakeCamera(glm::vec3 at = {0, 0, -10}) {
        dd::GameObject* o = engine.CreateObject("Main Camera");
        o->transform().SetPosition(at);
        return o->AddComponent<CameraController>();
    }

    // A ball as the levels hold it: body (kinematic until active), circle, mesh and renderer
    // sharing `material`. Without `physics` it has only its Ball (and a trigger-test collider).
    Ball* MakeBall(glm::vec2 at, bool preactive = false, bool physics = false,
                   std::shared_ptr<dd::Material> material = nullptr) {
        dd::GameObject* o = engine.CreateObjectForBuilding("Ball");
        o->SetTag("Ball");
        o->transform().SetPosition({at, 0});
        if (physics) o->AddComponent<dd::Rigidbody2D>()->continuous = true;
        o->AddComponent<dd::CircleCollider2D>();
        o->AddComponent<dd::MeshFilter>();
        o->AddComponent<dd::MeshRenderer>()->sharedMaterial =
            material ? material : std::make_shared<dd::Material>();
        Ball* ball = o->AddComponent<Ball>();
        ball->isPreactive = preactive;
        ball->inactiveColor = dd::Color::Hex(0x808080);
        ball->activeColors.colors = {dd::Color::Hex(0xff0000), dd::Color::Hex(0x00ff00)};
        engine.FinishBuilding(*o);
        return ball;
    }

    GameManager* MakeGameManager() {
        return engine.CreateObject("GameManager")->AddComponent<GameManager>();
    }

    // A sound manager with an effects source and three named clips.
    SoundManager* MakeSoundManager() {
        dd::GameObject* o = engine.CreateObjectForBuilding("SoundManager");
        auto* sm = o->AddComponent<SoundManager>();
        sm->sfxSource = o->AddComponent<dd::AudioSource>();
        sm->musicSource = o->AddComponent<dd::AudioSource>();
        auto clip = [](const char* name) {
            return std::make_shared<dd::AudioClip>(
                dd::AudioClip{name, 1000, 1, std::vector<float>(100, 0.1f)});
        };
        sm->winSound = clip("win");
        sm->ballSound = clip("ball");
        sm->hitSound = clip("hit");
        engine.FinishBuilding(*o);
        return sm;
    }
    const std::deque<dd::PlayedSound>& Played() {
        return static_cast<dd::SilentAudio&>(engine.Service<dd::AudioService>().backend()).Played();
    }

    FakeAds* MakeAds() {
        auto* ads = engine.CreateObject("Ads")->AddComponent<FakeAds>();
        AdManager::instance = ads;
        return ads;
    }

    static size_t CountOf(const std::vector<dd::ObjectRef>& list, dd::GameObject* o) {
        return size_t(std::count(list.begin(), list.end(), dd::ObjectRef(o)));
    }
};

}  // namespace level_test
