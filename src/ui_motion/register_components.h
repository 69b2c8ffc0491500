#pragma once
// Scene-file names of the interface-motion components.
namespace dd {
class ComponentRegistry;
}

// Registers MoveTweenAnim, ScaleTweenAnim, LoopScaleTweenAnim, UIitemanimation and
// FadeEffectHandler with their settings fields, their enums, and the tween enums those fields use
// (EaseType by its curve names, "spring", "easeOutExpo"...; LoopType "none", "loop", "pingPong").
// Bindable methods: LoopScaleTweenAnim.StartAnim, UIitemanimation.Setaway / Animnow /
// updateColor, FadeEffectHandler.SetToDefaultValue / OnUpdateProcess.
// Call once at start-up, before the first scene loads.
void RegisterUiMotionComponents(dd::ComponentRegistry& reg);
