#pragma once
// A ball in play (scene object tagged "Ball", with a Rigidbody2D, a collider, a MeshFilter and a
// MeshRenderer). A ball is inactive (drawn in `inactiveColor`, its body kinematic: it holds its
// place but still blocks others) or active (drawn in a random active colour, its body dynamic,
// followed by the camera). Balls with `isPreactive` start active; the others wake when an active
// ball tagged "Ball" touches them. Nothing sets an active ball back to inactive.
//
// Needs the CameraController registered before the ball is created (an active ball registers with
// it). Contacts faster than 8 units/s play a hit through the SoundManager when there is one.
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace dd {
class Rigidbody2D;
struct Material;
}  // namespace dd

class Ball : public dd::Component {
public:
    // Candidate colours of an active ball.
    struct ColorSet {
        std::vector<dd::Color> colors;
        // One of `colors`, drawn uniformly from the engine's generator; black when there is none
        // (an empty set is a scene fault and is logged).
        dd::Color GetColor() const;
    };

    // ---- set in the scene ----
    ColorSet activeColors;
    dd::Color inactiveColor = dd::Color::White();
    bool isPreactive = false;  // starts active
    // The size drawn at creation: scale s uniform in [sizeMin, sizeMax] (a level's pocket may hold
    // smaller or larger balls).
    float sizeMin = 0.1f, sizeMax = 0.2f;

    // ---- taken at creation ----
    std::shared_ptr<dd::Material> mat;  // the renderer's own copy: recolouring never reaches others
    dd::Ref<dd::Rigidbody2D> myRB;
    bool isActive = false;  // the state; write it through SetIsActive

    bool IsActive() const { return isActive; }
    // false: inactive colour, kinematic body; the camera keeps any registration it had.
    // true: a new random active colour, one more registration with the camera, dynamic body
    // (also when the ball was already active).
    void SetIsActive(bool value);

    // For the destroyer zone: removes one registration from the camera and makes the body
    // dynamic. Colour, state and tag stay.
    void PrepareToDestroy();

    // Takes the body and the material copy, puts on the mesh of BallAssets (when there is one),
    // applies `isPreactive` and picks a size: scale (s, s, s) with s uniform in [sizeMin,
    // sizeMax] (a reversed range is read the right way round).
    void Awake() override;
    // An inactive ball touched by an active ball tagged "Ball" wakes and registers with the camera
    // twice. Any contact faster than 8 plays a hit at volume speed / 100.
    void OnCollisionEnter2D(const dd::Collision2D& collision) override;
};
