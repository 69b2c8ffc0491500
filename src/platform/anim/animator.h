#pragma once
// Animator parameters (bool, float, trigger) as data, plus the rules that turn them into motion
// (the animation system reads `rules` every frame). Setting a parameter never fails: an unknown
// name simply becomes a new parameter.
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace dd {

class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetTrigger(const std::string& name) {
        ++triggers_[name];
        ++history_[name];
    }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }
    // Pending trigger count; the animation system consumes triggers as it acts on them.
    int TriggerCount(const std::string& name) const {
        auto it = triggers_.find(name);
        return it == triggers_.end() ? 0 : it->second;
    }
    bool ConsumeTrigger(const std::string& name) {
        auto it = triggers_.find(name);
        if (it == triggers_.end()) return false;
        if (--it->second <= 0) triggers_.erase(it);
        return true;
    }
    // How many times each trigger was set, ever (for tests and the report).
    int TriggerHistory(const std::string& name) const {
        auto it = history_.find(name);
        return it == history_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> triggers_;
    std::map<std::string, int> history_;
};

// A burst of small particles (confetti). Play() starts a burst at the object's position.
class ParticleSystem : public Component {
public:
    int burstCount = 60;
    float duration = 2;  // seconds each particle lives
    float speed = 6;     // world units per second at launch
    float size = 0.12f;
    std::vector<glm::vec3> palette;  // colours; empty: a bright default set

    void Play() {
        ++playCount_;
        playing_ = true;
        startTime_ = -1;
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }

    // For the drawing system.
    double startTime_ = -1;
    bool playing_ = false;

private:
    int playCount_ = 0;
};

}  // namespace dd
