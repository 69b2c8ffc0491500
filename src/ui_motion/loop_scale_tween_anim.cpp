#include "ui_motion/loop_scale_tween_anim.h"

#include "platform/core/game_object.h"

void LoopScaleTweenAnim::OnEnable() {
    CancelInvoke(&LoopScaleTweenAnim::StartAnim);
    transform().SetLocalScale(glm::vec3(1));
    Invoke(&LoopScaleTweenAnim::StartAnim, _delay);
}

void LoopScaleTweenAnim::OnDisable() {
    // Timed calls and tweens outlive disabling; without this a hidden object would keep pulsing
    // and could still start its pulse while disabled.
    CancelInvoke(&LoopScaleTweenAnim::StartAnim);
    dd::StopTween(gameObject(), dd::TweenKind::Scale);
}

void LoopScaleTweenAnim::StartAnim() {
    dd::StopTween(gameObject(), dd::TweenKind::Scale);
    transform().SetLocalScale(glm::vec3(1));
    dd::ScaleTo(gameObject(), {.x = _xx, .y = _yy},
                {.time = _time, .ease = _easetype, .loop = _looptype});
}
