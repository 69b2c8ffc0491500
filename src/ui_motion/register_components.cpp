/*
 * Ties the names used in scene data to member pointers and enum values, with one chain of registry
 * calls per component. The tween enums take their names from the tween code's own tables, while
 * the components' enums are spelled out here. The strings stand apart from the C++ names, so
 * renaming a member leaves its scene name as it was until the string is changed too.
 */
#include "ui_motion/register_components.h"

#include "platform/scene_io/registry.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "ui_motion/count_up_text.h"
#include "ui_motion/drift.h"
#include "ui_motion/fade_effect_handler.h"
#include "ui_motion/loop_scale_tween_anim.h"
#include "ui_motion/move_tween_anim.h"
#include "ui_motion/scale_tween_anim.h"
#include "ui_motion/ui_item_animation.h"

namespace {

// The tween room keeps the name tables; it does not know the registry, so its enums are
// registered here, from those tables.
template <class E>
void RegisterNamedEnum(dd::ComponentRegistry& reg, int count, std::string_view (*name)(E)) {
    dd::EnumInfo info;
    info.name = dd::ReadableTypeName(typeid(E));
    // Casts 0 to count - 1 to E, so the enum must number its values from 0 without gaps. Each name
    // is copied into a std::string, as the table hands out only a view.
    for (int i = 0; i < count; ++i) info.values.emplace_back(std::string(name(E(i))), i);
    reg.AddEnum(typeid(E), std::move(info));
}

}  // namespace

void RegisterUiMotionComponents(dd::ComponentRegistry& reg) {
    RegisterNamedEnum<dd::EaseType>(reg, dd::kEaseTypeCount, dd::EaseTypeName);
    // The count is written out: none, loop and pingPong. A value added to LoopType gets no
    // registered name until the 3 is raised.
    RegisterNamedEnum<dd::LoopType>(reg, 3, dd::LoopTypeName);

    // The range for period starts at 0.1, as Drift::Update moves nothing at 0 or below.
    reg.Type<Drift>("Drift")
        .Field("amplitude", &Drift::amplitude)
        .Field("period", &Drift::period, dd::FieldRange::Within(0.1, 3600))
        .Field("phase", &Drift::phase, dd::FieldRange::Within(0, 1));
    // A time of 0 is in range: Update then takes t as 1 and shows the full number at once,
    // skipping the delay too.
    reg.Type<CountUpText>("CountUpText")
        .Field("time", &CountUpText::time, dd::FieldRange::Within(0, 60))
        .Field("delay", &CountUpText::delay, dd::FieldRange::Within(0, 60));
    using Move = MoveTweenAnim::eMOVE_MODE;
    reg.Enum<Move>(
        {{"Up", Move::Up}, {"Down", Move::Down}, {"Left", Move::Left}, {"Right", Move::Right}});
    reg.Type<MoveTweenAnim>("MoveTweenAnim")
        .Field("_moveMode", &MoveTweenAnim::_moveMode)
        .Field("moveTime", &MoveTweenAnim::moveTime)
        .Field("moveDelay", &MoveTweenAnim::moveDelay)
        .Field("defaultValue", &MoveTweenAnim::defaultValue)
        .Field("_InitialPosition", &MoveTweenAnim::_InitialPosition)
        .Field("tweenType", &MoveTweenAnim::tweenType);

    reg.Type<ScaleTweenAnim>("ScaleTweenAnim")
        .Field("AnimTime", &ScaleTweenAnim::AnimTime)
        .Field("AnimDelay", &ScaleTweenAnim::AnimDelay)
        .Field("DefaultScaleValue", &ScaleTweenAnim::DefaultScaleValue)
        .Field("tweenType", &ScaleTweenAnim::tweenType)
        .Field("IsAnimOncePerSceneActive", &ScaleTweenAnim::IsAnimOncePerSceneActive);

    // StartAnim, when called by name, begins the pulse without waiting for _delay; it stops the
    // running scale tween first, so repeated calls don't stack pulses.
    reg.Type<LoopScaleTweenAnim>("LoopScaleTweenAnim")
        .Field("_xx", &LoopScaleTweenAnim::_xx)
        .Field("_yy", &LoopScaleTweenAnim::_yy)
        .Field("_time", &LoopScaleTweenAnim::_time)
        .Field("_delay", &LoopScaleTweenAnim::_delay)
        .Field("_easetype", &LoopScaleTweenAnim::_easetype)
        .Field("_looptype", &LoopScaleTweenAnim::_looptype)
        .Method("StartAnim", &LoopScaleTweenAnim::StartAnim);

    using Kind = UIitemanimation::Animationtype;
    using Dir = UIitemanimation::Moveanimationdirection;
    reg.Enum<Kind>({{"scale", Kind::scale}, {"Move", Kind::Move}, {"Alpha", Kind::Alpha}});
    reg.Enum<Dir>(
        {{"Left", Dir::Left}, {"Right", Dir::Right}, {"Up", Dir::Up}, {"Down", Dir::Down}});
    reg.Type<UIitemanimation>("UIitemanimation")
        .Field("Delayvalue", &UIitemanimation::Delayvalue)
        .Field("Currentanimationtype", &UIitemanimation::Currentanimationtype)
        .Field("Currentanimationmovedirection", &UIitemanimation::Currentanimationmovedirection)
        .Method("Setaway", &UIitemanimation::Setaway)
        .Method("Animnow", &UIitemanimation::Animnow)
        .Method("updateColor", &UIitemanimation::updateColor);

    using Fade = FadeEffectHandler::eFADE_MODE;
    reg.Enum<Fade>({{"FadeIn", Fade::FadeIn}, {"fadeOut", Fade::fadeOut}});
    // RequestToFadeFrom, with its three arguments, gets no name here; the two methods that do take
    // no argument or one float.
    reg.Type<FadeEffectHandler>("FadeEffectHandler")
        .Field("_fademode", &FadeEffectHandler::_fademode)
        .Field("fadeAmount", &FadeEffectHandler::fadeAmount)
        .Field("fadeTime", &FadeEffectHandler::fadeTime)
        .Field("fadeDelay", &FadeEffectHandler::fadeDelay)
        .Method("SetToDefaultValue", &FadeEffectHandler::SetToDefaultValue)
        .Method("OnUpdateProcess", &FadeEffectHandler::OnUpdateProcess);
}
