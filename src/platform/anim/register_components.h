#pragma once
// Scene-file names of the presentation components, and the loaders of the assets they name.
namespace dd {

class ComponentRegistry;

// Registers, with the fields a scene sets:
//   Canvas (sortingOrder), RectTransform (anchorMin, anchorMax, pivot, sizeDelta),
//   Text (text, fontSize, bold, color, alignment: "UpperLeft" ... "LowerRight"),
//   TextMesh (text, characterSize, bold, color),
//   UIImage (color, sprite, fillAmount, raycastTarget, cornerRadius), RawImage (color, texture),
//   Button (interactable, onClick, pressedTint), EventTrigger (pointerDown, pointerUp),
//   Animator (rules: records AnimatorRule {parameter, kind, target, action, value, time}; methods
//     SetTrigger, ResetTrigger with a string "arg"),
//   ParticleSystem (burstCount, duration, speed, size, palette, gravity, shape "Quad" | "Cube",
//     playOnAwake; methods Play, Stop),
//   MeshFilter (mesh), MeshRenderer (sharedMaterial, sortingOrder),
//   Camera: dd::SceneCamera (fieldOfView, nearClipPlane, farClipPlane, backgroundColor).
// And sets the asset loaders:
//   Mesh      "sphere", "cone", "cube", "diamond", "donut", "quad": a primitive (primitives.h)
//   Material  content/materials/<name>.json: {"color": [r, g, b, a] | "#RRGGBB[AA]", "lit": bool,
//             "twoSided": bool, "texture": sprite name}, every key optional; unknown keys and
//             bad values fail the load with the file and the field named
//   Image     content/sprites/<name>.png (sprites, raw-image textures, material textures)
// Assets keeps what a loader made, so each name is one shared instance per run.
// Call once at start-up, on the main thread, before the first scene loads.
void RegisterPresentationComponents(ComponentRegistry& reg);

}  // namespace dd
