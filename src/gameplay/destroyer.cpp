#include "gameplay/destroyer.h"

#include <algorithm>

#include "gameplay/ball.h"
#include "platform/core/game_object.h"
#include "platform/physics/components2d.h"

namespace {
constexpr float kStep = 0.1f;  // fraction of the remaining way per frame
constexpr float kGoneScale = 0.01f;
}  // namespace

void Destroyer::OnTriggerEnter2D(dd::Collider2D& other) {
    dd::GameObject& ball = other.gameObject();
    if (!ball.CompareTag("Ball")) return;
    items.emplace_back(&ball);
    if (Ball* b = ball.GetComponent<Ball>()) b->PrepareToDestroy();
}

void Destroyer::Update() {
    glm::vec3 centre = transform().position();
    // By index over the list as it is now: an entry that slides into the current index because of
    // a removal waits until the next frame. Entries whose object is gone stay in the list.
    for (size_t k = 0; k < items.size(); ++k) {
        dd::GameObject* object = items[k].get();
        if (!object) continue;
        dd::Transform& t = object->transform();
        glm::vec3 scale = t.localScale() + (glm::vec3(0) - t.localScale()) * kStep;
        t.SetLocalScale(scale);
        t.SetPosition(t.position() + (centre - t.position()) * kStep);
        if (scale.x <= kGoneScale) {
            dd::ObjectRef gone = items[k];
            items.erase(std::find(items.begin(), items.end(), gone));
        }
    }
}
