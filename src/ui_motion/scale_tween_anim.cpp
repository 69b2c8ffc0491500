/*
 * Sets the rest scale, then tweens x and y from 0 towards it.
 */
#include "ui_motion/scale_tween_anim.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

void ScaleTweenAnim::OnEnable() {
    // The count belongs to the instance, so a newly created object animates again.
    if (IsAnimOncePerSceneActive && Animcount > 0) return;
    dd::StopTween(gameObject(), dd::TweenKind::Scale);
    transform().SetLocalScale(DefaultScaleValue);
    dd::ScaleFrom(gameObject(), {.x = 0, .y = 0},
                  {.time = AnimTime, .delay = AnimDelay, .ease = tweenType});
    ++Animcount;
}
