/*
 * Matches a disc's visibility and size to the digging tool each frame, and switches a hint object
 * off once a tool is found that both may move and is moving.
 */
#include "terrain/tool_ring.h"

#include <glm/vec3.hpp>

#include "platform/core/engine.h"
#include "terrain/digging.h"

namespace {
constexpr float kHoleFraction = 0.7f;  // of the tool's radius, carved on untouched sand
constexpr float kRingThickness = 0.05f;

bool Digging(const Cutter* tool) {
    return tool && tool->canMove && tool->isMoving;
}
}  // namespace

void ToolRing::LateUpdate() {
    dd::GameObject* disc = ring.get();
    if (!disc) return;
    const Cutter* tool = GetComponent<Cutter>();
    bool show = Digging(tool);
    if (disc->activeSelf() != show) disc->SetActive(show);
    if (!show) return;
    float parentScale = transform().lossyScale().x;
    // Dividing by the parent's world scale keeps the disc's world size: radius 1 under a parent
    // scaled by 2 gives 0.7 here, 1.4 in the world.
    float diameter = 2 * kHoleFraction * tool->radius / (parentScale > 0 ? parentScale : 1);
    disc->transform().SetLocalScale({diameter, diameter, kRingThickness});
}

void DigHint::Update() {
    if (Digging(dd::FindObjectOfType<Cutter>())) gameObject().SetActive(false);
}
