#pragma once
// The busy level of frame_bench and its bare-Box2D reference: lvl 1 with N awake balls dropped
// on the sand and the finger held down, zigzagging across the screen so it cuts every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/game_setup.h"
#include "cli/wiring.h"
#include "gameplay/ball.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/scene_io/build_list.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/ui_events.h"
#include "terrain/digging.h"

namespace bench {

// The finger: down on the first frame, then sweeping left and right while moving slowly down
// the upper half of the screen and back, never lifted.
class Zigzag : public dd::InputSource {
public:
    void Poll(dd::InputState& state) override {
        const float t = float(frame_++) / 60.0f;
        const glm::vec2 size = state.screenSize;
        const glm::vec2 p{size.x * (0.5f + 0.4f * std::sin(t * 3.1f)),
                          size.y * (0.35f + 0.15f * std::sin(t * 0.4f))};
        state.Apply({frame_ == 1 ? dd::PointerEvent::Kind::Down : dd::PointerEvent::Kind::Move, p});
    }

private:
    long frame_ = 0;
};

// Ready to time: the balls made and settled in, the finger down.
struct BusyLevel {
    dd::Engine engine;
    dd::SceneFileSource source;
    Zigzag finger;

    explicit BusyLevel(int balls) {
        dd::cli::RegisterAllComponents();
        dd::cli::InstallRoomHooks();  // balls in the selected skin, as in the game
        dd::Random::InitState(1);
        std::string error;
        // The game's pointer events: without them the finger never reaches "Player Input".
        engine.Service<dd::UiEvents>();
        engine.scenes().SetSource(&source);
        if (!dd::LoadBuildList(dd::BuildListFile(), engine.scenes(), error) ||
            !engine.scenes().LoadSceneNow("lvl 1", error)) {
            throw std::runtime_error(error);
        }
        engine.Tick(1.0f / 60.0f);
        // Clones of the level's first ball, in rows above the top of the sand, every one awake.
        std::vector<Ball*> shipped = engine.FindObjectsOfType<Ball>();
        if (shipped.empty()) throw std::runtime_error("lvl 1 has no balls");
        const dd::GameObject& original = shipped.front()->gameObject();
        for (Ball* b : shipped) engine.Destroy(&b->gameObject());
        for (int i = 0; i < balls; ++i) {
            const glm::vec3 at{-4.0f + 0.5f * float(i % 17), 3.0f + 0.5f * float(i / 17), 0.0f};
            dd::GameObject* ball = engine.Instantiate(original, at, glm::quat(1, 0, 0, 0));
            ball->GetComponent<Ball>()->SetIsActive(true);
        }
        engine.SetInputSource(&finger);
        for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);  // the clones start and settle in
    }
};

// Four seconds of frames: after that most balls have fallen through.
constexpr int kBusyFrames = 240;

// A benchmark of the busy level: 40, 80 and 160 balls, one iteration a frame.
inline void BusyRuns(benchmark::internal::Benchmark* b) {
    b->Arg(40)->Arg(80)->Arg(160)->Iterations(kBusyFrames)->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
