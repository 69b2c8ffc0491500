#pragma once
// The engine service behind tween.h: holds the running tweens and steps them once per frame in the
// render phase, before the drawing systems. Game code uses the functions of tween.h; this header is
// for them and for tests.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"

namespace dd {

class TweenRunner : public EngineSystem {
public:
    explicit TweenRunner(Engine& engine) : engine_(engine) {}
    int Order() const override { return -50; }  // before the renderer reads the poses
    void OnRender() override { Step(); }

    // What one tween does, as the functions of tween.h fill it in.
    struct Def {
        TweenKind kind = TweenKind::Move;
        bool from = false;  // MoveFrom / ScaleFrom: `values` is the start, the current pose the end
        Axes values;        // the target (or start); ValueTo uses x as the target
        float valueFrom = 0;                  // ValueTo only
        std::function<void(float)> onUpdate;  // ValueTo only
        TweenOptions options;
    };
    // Starts a tween on `object`, replacing the running one of the same kind.
    TweenId Start(GameObject& object, Def def);

    void Stop(TweenId id);
    void Stop(Id object, TweenKind kind);
    void StopAll(Id object);
    bool IsRunning(TweenId id) const;
    bool IsRunning(Id object) const;
    bool IsRunning(Id object, TweenKind kind) const;
    int count() const;  // running tweens

    // Advances every tween to the current clocks. Called from OnRender.
    void Step();

private:
    struct Tween {
        TweenId id;
        TweenKind kind;
        ObjectRef object;
        bool bound = false;  // options.owner was set: the tween dies with it too
        glm::bvec3 axes{false};
        glm::vec3 start{0}, end{0};
        bool started = false;  // `start` is known (to-tweens learn it when the delay is over)
        double startClock = 0;
        TweenOptions options;
        std::function<void(float)> onUpdate;
        bool dead = false;
    };

    double Clock(const Tween& t) const;
    glm::vec3 Read(const Tween& t, GameObject& o) const;
    void Write(Tween& t, GameObject& o, float eased);
    bool Alive(const Tween& t) const;
    void Advance(Tween& t);
    void Compact();

    Engine& engine_;
    std::vector<std::unique_ptr<Tween>> tweens_;  // boxed: callbacks may start tweens mid-step
    uint64_t lastId_ = 0;
    bool stepping_ = false;
};

}  // namespace dd
