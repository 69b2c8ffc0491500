#pragma once
// Scene-file registrations of the platform components whose rooms stay free of scene_io:
// physics and audio, with the built-in sound clips as named assets.
namespace dd {
class ComponentRegistry;
void RegisterPhysicsAndAudioComponents(ComponentRegistry& reg);
// The ball skin meshes as assets ("Ball", "Cone", ...); again after Assets::Clear().
void RegisterBallSkins();
}  // namespace dd
