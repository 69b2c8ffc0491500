/*
 * Dresses a ball at its creation and switches it between sleeping and awake. Awake gathers the
 * components first and then passes the starting state to SetIsActive, which sets colour, body type
 * and camera registration together. A contact reaches the same switch, so waking spreads from ball
 * to ball. Missing components are skipped, and a missing camera is logged.
 */
#include "gameplay/ball.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "flow/sound_manager.h"
#include "gameplay/ball_assets.h"
#include "gameplay/camera_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/components2d.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace {
constexpr float kHitSpeed = 8;  // slower contacts are silent

CameraController* Camera() {
    CameraController* camera = CameraController::Instance();
    if (!camera)
        dd::log::Error("Ball: no CameraController in the scene; the camera will not follow");
    return camera;
}
}  // namespace

dd::Color Ball::ColorSet::GetColor() const {
    if (colors.empty()) {
        dd::log::Error("Ball: activeColors has no colour; using black");
        return dd::Color::Black();
    }
    return colors[size_t(dd::Random::Range(0, int(colors.size())))];
}

void Ball::Awake() {
    myRB = GetComponent<dd::Rigidbody2D>();
    if (auto* renderer = GetComponent<dd::MeshRenderer>()) mat = renderer->material();
    if (auto* filter = GetComponent<dd::MeshFilter>()) {
        // The selected skin wins over the holder's mesh, whatever was created first.
        std::shared_ptr<dd::Mesh> mesh;
        // The holder is asked only when the skin gave no mesh; with neither, the filter keeps the
        // mesh it already has.
        if (BallAssets::skinMeshSource) mesh = BallAssets::skinMeshSource();
        if (!mesh)
            if (BallAssets* assets = BallAssets::Instance.get()) mesh = assets->ballMesh();
        if (mesh) filter->mesh = std::move(mesh);
    }
    // Has to follow the lookups above: SetIsActive skips a null material or body, so an earlier
    // call would leave colour and body type unset.
    SetIsActive(isPreactive);

    float s = dd::Random::Range(std::min(sizeMin, sizeMax), std::max(sizeMin, sizeMax));
    transform().SetLocalScale({s, s, s});  // the collider follows before the next physics step
}

void Ball::SetIsActive(bool value) {
    isActive = value;
    if (!value) {
        if (mat) mat->color = inactiveColor;
        if (myRB) myRB->SetBodyType(dd::RigidbodyType2D::Kinematic);
        return;
    }
    dd::Color color = activeColors.GetColor();
    if (mat) mat->color = color;
    if (CameraController* camera = Camera()) camera->AddBall(transform());
    if (myRB) myRB->SetBodyType(dd::RigidbodyType2D::Dynamic);
}

void Ball::PrepareToDestroy() {
    if (CameraController* camera = Camera()) camera->RemoveBall(transform());
    if (myRB) myRB->SetBodyType(dd::RigidbodyType2D::Dynamic);
}

void Ball::OnCollisionEnter2D(const dd::Collision2D& collision) {
    if (dd::GameObject* other = collision.gameObject.get(); other && other->CompareTag("Ball")) {
        Ball* otherBall = other->GetComponent<Ball>();
        // Only the sleeping ball of a pair acts, in its own callback. Two sleeping balls leave
        // each other asleep, and once awake a ball fails this test, so later contacts add no
        // registrations.
        if (otherBall && otherBall->isActive && !isActive) {
            SetIsActive(true);
            if (CameraController* camera = Camera()) camera->AddBall(transform());
        }
    }
    // A relative velocity of (6, 8) has length 10 and is heard; exactly 8 is silent.
    float speed = glm::length(collision.relativeVelocity);
    if (speed > kHitSpeed && SoundManager::Instance) SoundManager::Instance->Hit(speed);
}
