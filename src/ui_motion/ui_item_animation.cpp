/*
 * Hides an item as soon as it is enabled and brings it in later through a timed call. Hiding and
 * entrance switch on the same type, so each kind of hiding has its matching tween. Disabling
 * undoes the scale and cancels whatever is still waiting or running.
 */
#include "ui_motion/ui_item_animation.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"

namespace {
constexpr float kAwayCoordinate = 1500;  // world units: off the 1080 x 1920 canvas
constexpr float kEntranceTime = 0.5f;
constexpr float kEntranceAfter = 0.1f;
}  // namespace

void UIitemanimation::Awake() {
    // Read once, before the first enabling moves the item away; reading it later could take the
    // off-screen place for the rest position. The type must already be Move here, or the rest
    // position stays (0, 0, 0).
    if (Currentanimationtype == Animationtype::Move) intitalpos = transform().position();
}

void UIitemanimation::OnEnable() {
    Setaway();
    Invoke(&UIitemanimation::Animnow, kEntranceAfter);
}

void UIitemanimation::OnDisable() {
    transform().SetLocalScale(glm::vec3(1));
    // A timed call left waiting would start the entrance on a disabled object.
    CancelInvoke(&UIitemanimation::Animnow);
    dd::StopTweens(gameObject());
}

void UIitemanimation::Setaway() {
    switch (Currentanimationtype) {
        case Animationtype::Move: {
            // Only the coordinate of the chosen direction is replaced; the item keeps its others
            // and so slides in along one axis.
            glm::vec3 p = transform().position();
            switch (Currentanimationmovedirection) {
                case Moveanimationdirection::Left:
                    p.x = -kAwayCoordinate;
                    break;
                case Moveanimationdirection::Right:
                    p.x = kAwayCoordinate;
                    break;
                case Moveanimationdirection::Up:
                    p.y = kAwayCoordinate;
                    break;
                case Moveanimationdirection::Down:
                    p.y = -kAwayCoordinate;
                    break;
            }
            transform().SetPosition(p);
            break;
        }
        case Animationtype::Alpha:
            if (auto* image = GetComponent<dd::UIImage>()) image->color = dd::Color::Clear();
            break;
        case Animationtype::scale:
            transform().SetLocalScale(glm::vec3(0));
            break;
    }
}

void UIitemanimation::Animnow() {
    switch (Currentanimationtype) {
        case Animationtype::scale:
            dd::ScaleTo(
                gameObject(), glm::vec3(1),
                {.time = kEntranceTime, .delay = Delayvalue, .ease = dd::EaseType::easeOutBack});
            break;
        case Animationtype::Move:
            dd::MoveTo(
                gameObject(), intitalpos,
                {.time = kEntranceTime, .delay = Delayvalue, .ease = dd::EaseType::easeOutExpo});
            break;
        case Animationtype::Alpha:
            dd::ValueTo(*this, 0, 1, [this](float v) { updateColor(v); },
                        {.time = kEntranceTime, .delay = Delayvalue});
            break;
    }
}

void UIitemanimation::updateColor(float val) {
    // Colour and alpha rise together: 0.5 gives (0.5, 0.5, 0.5, 0.5), and the end is opaque white
    // whatever colour the image had before.
    if (auto* image = GetComponent<dd::UIImage>()) image->color = {val, val, val, val};
}
