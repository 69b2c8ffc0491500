/*
 * Runs an alpha fade as a value tween whose steps write straight into the image. Both the reset
 * and the tween take their start from the mode, so they agree.
 */
#include "ui_motion/fade_effect_handler.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"

void FadeEffectHandler::OnEnable() {
    // Stopped before the reset, so that a fade left from an earlier enabling can't write over the
    // start alpha.
    dd::StopTween(gameObject(), dd::TweenKind::Value);
    SetToDefaultValue();
    RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::SetToDefaultValue() {
    OnUpdateProcess(StartAlpha());
}

void FadeEffectHandler::RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount) {
    dd::ValueTo(*this, StartAlpha(), _fd_Amount, [this](float v) { OnUpdateProcess(v); },
                {.time = _fd_time, .delay = _fd_delay, .ease = dd::EaseType::linear});
}

void FadeEffectHandler::OnUpdateProcess(float _value) {
    if (auto* image = GetComponent<dd::UIImage>()) image->color.a = _value;
}
