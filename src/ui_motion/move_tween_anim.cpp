/*
 * Puts the object at rest, measures its world position there and tweens in from a point displaced
 * along one axis.
 */
#include "ui_motion/move_tween_anim.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

void MoveTweenAnim::OnEnable() {
    dd::Transform& t = transform();
    if (_InitialPosition == glm::vec3(0)) _InitialPosition = t.localPosition();
    // The old slide must end before the position is reset, or it would go on moving the object.
    dd::StopTween(gameObject(), dd::TweenKind::Move);
    t.SetLocalPosition(_InitialPosition);

    // Read after the reset, so the offset counts from the rest position: at y = 200 with the
    // default 1000, Up starts from 1200 and Down from -800.
    glm::vec3 p = t.position();
    dd::Axes from;
    switch (_moveMode) {
        case eMOVE_MODE::Up:
            from.y = p.y + defaultValue;
            break;
        case eMOVE_MODE::Down:
            from.y = p.y - defaultValue;
            break;
        case eMOVE_MODE::Left:
            from.x = p.x - defaultValue;
            break;
        case eMOVE_MODE::Right:
            from.x = p.x + defaultValue;
            break;
    }
    // Interface elements apply the world-derived start to their local position; the scenes are
    // laid out for that.
    bool ui = GetComponent<dd::RectTransform>() != nullptr;
    dd::MoveFrom(gameObject(), from,
                 {.time = moveTime,
                  .delay = moveDelay,
                  .ease = tweenType,
                  .space = ui ? dd::Space::Self : dd::Space::World});
}
