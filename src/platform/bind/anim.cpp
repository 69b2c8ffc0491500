/*
 * Gives the animation components their scene-file names: the enum spellings, the AnimatorRule
 * record, and the fields and methods scenes may use on Animator and ParticleSystem. The Codec
 * specialisation comes first because the compiler must see it before the registration of
 * AnimatorRule::value makes use of it. Decoding checks the JSON and yields a setter, and the rule
 * itself changes when that setter is run on it.
 */
#include "platform/bind/register_engine.h"

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/scene_io/registry.h"

namespace dd::codec {

// A rule's value: one number for all three components, or [x, y, z].
template <>
struct Codec<RuleValue> {
    // On failure `out` is left as it was and the message sits in `ctx`; on success `out` holds a
    // setter that no longer needs the JSON.
    static bool Decode(const json& value, DecodeContext& ctx, Setter<RuleValue>& out) {
        if (value.is_number()) {
            float f = 0;
            if (!ReadScalar(value, ctx, f)) return false;
            // Captures the number by value, since `f` is gone by the time the setter runs.
            out = [f](RuleValue& dst) { dst = RuleValue(f); };
            return true;
        }
        // [1, 2] or "big" stops here, so the message can name both accepted forms; past this point
        // the value has exactly three elements.
        if (!value.is_array() || value.size() != 3)
            return ctx.Fail("expected a number or an array of 3 numbers, got " + Describe(value));
        Setter<glm::vec3> vec;
        if (!Codec<glm::vec3>::Decode(value, ctx, vec)) return false;
        // The vec3 codec checks the elements and builds the inner setter; this one aims it at the
        // rule's xyz, so [1, 2, 3] lands there.
        out = [vec](RuleValue& dst) { vec(dst.xyz); };
        return true;
    }
    // Offers the visitor nothing: a rule value is plain numbers.
    static void Visit(RuleValue&, FieldVisitor&) {}
};

}  // namespace dd::codec

namespace dd {

void RegisterAnimComponents(ComponentRegistry& reg) {
    // The strings are what scene files spell, so changing one breaks the scenes that use it, while
    // renaming an enumerator does not.
    reg.Enum<AnimatorRule::Kind>({{"bool", AnimatorRule::Kind::Bool},
                                  {"float", AnimatorRule::Kind::Float},
                                  {"trigger", AnimatorRule::Kind::Trigger}});
    reg.Enum<AnimatorRule::Action>({{"activate", AnimatorRule::Action::Activate},
                                    {"deactivate", AnimatorRule::Action::Deactivate},
                                    {"moveTo", AnimatorRule::Action::MoveTo},
                                    {"scaleTo", AnimatorRule::Action::ScaleTo},
                                    {"fill", AnimatorRule::Action::Fill},
                                    {"punchScale", AnimatorRule::Action::PunchScale}});
    reg.Enum<ParticleShape>({{"Quad", ParticleShape::Quad}, {"Cube", ParticleShape::Cube}});
    reg.Record<AnimatorRule>("AnimatorRule")
        .Field("parameter", &AnimatorRule::parameter)
        .Field("kind", &AnimatorRule::kind)
        .Field("target", &AnimatorRule::target)
        .Field("action", &AnimatorRule::action)
        .Field("value", &AnimatorRule::value)
        .Field("time", &AnimatorRule::time);

    reg.Type<Animator>("Animator")
        .Field("rules", &Animator::rules)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
    reg.Type<ParticleSystem>("ParticleSystem")
        .Field("burstCount", &ParticleSystem::burstCount, FieldRange::Within(0, 10000))
        .Field("duration", &ParticleSystem::duration, FieldRange::Within(0, 600))
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size, FieldRange::Within(0, 100))
        .Field("palette", &ParticleSystem::palette)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("shape", &ParticleSystem::shape)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("overlay", &ParticleSystem::overlay)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

}  // namespace dd
