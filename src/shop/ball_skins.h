#pragma once
// The ball skins' meshes as named assets ("Ball", "Cone", ...), sized for a ball collider of
// radius 1.3 before the ball's own scale. Register again after Assets::Clear().
void RegisterBallSkins();
