#pragma once
// Scene-file names of the engine's components, and the loaders of the assets they name: one file
// of this room per engine room, so that room itself stays free of scene_io. Call once at start-up,
// on the main thread, before the first scene loads; the game rooms register their own after these.
namespace dd {

class ComponentRegistry;

// Every function below, in order.
void RegisterEngineComponents(ComponentRegistry& reg);

// core.cpp: DontDestroyOnLoad.
void RegisterCoreComponents(ComponentRegistry& reg);

// physics.cpp: Rigidbody2D (bodyType "Dynamic" | "Kinematic" | "Static", gravityScale, linearDrag,
//   angularDrag, freezeRotation, continuous), CircleCollider2D (radius), BoxCollider2D (size),
//   PolygonCollider2D (paths); each collider with isTrigger, offset, friction, bounciness and,
//   but the polygon, density.
void RegisterPhysicsComponents(ComponentRegistry& reg);

// audio.cpp: AudioSource (clip, volume, loop, playOnAwake, mute), and the AudioClip loader: the
//   built-in sounds "win", "ball", "hit", "dig", "fail", made in code when first played.
void RegisterAudioComponents(ComponentRegistry& reg);

// render.cpp: MeshFilter (mesh), MeshRenderer (sharedMaterial, sortingOrder),
//   Camera: dd::SceneCamera (fieldOfView, nearClipPlane, farClipPlane, backgroundColor, ...).
// And the loaders:
//   Mesh      "sphere", "cone", "cube", "diamond", "donut", "quad", ...: a primitive (primitives.h)
//   Material  content/materials/<name>.json: {"color": [r, g, b, a] | "#RRGGBB[AA]", "lit": bool,
//             "twoSided": bool, "grain": number, "shine": number, "texture": sprite name}, every
//             key optional;
//             unknown keys and bad values fail the load with the file and the field named
void RegisterRenderComponents(ComponentRegistry& reg);

// ui.cpp: Canvas (sortingOrder), RectTransform (anchorMin, anchorMax, pivot, sizeDelta),
//   Text (text, fontSize, bold, color, alignment: "UpperLeft" ... "LowerRight"),
//   TextMesh (text, characterSize, bold, color),
//   UIImage (color, sprite, fillAmount, raycastTarget, cornerRadius), RawImage (color, texture),
//   Button (interactable, onClick, pressedTint), PanelSwitch (target; Show, Hide, Toggle),
//   EventTrigger (pointerDown, pointerUp).
// And the Image loader: content/sprites/<name>.png (sprites, raw-image and material textures).
void RegisterUiComponents(ComponentRegistry& reg);

// anim.cpp: Animator (rules: records AnimatorRule {parameter, kind, target, action, value, time};
//   methods SetTrigger, ResetTrigger with a string "arg"),
//   ParticleSystem (burstCount, duration, speed, size, palette, gravity, shape "Quad" | "Cube",
//   playOnAwake, overlay; methods Play, Stop).
void RegisterAnimComponents(ComponentRegistry& reg);

// Assets keeps what a loader made, so each name is one shared instance per run.

}  // namespace dd
