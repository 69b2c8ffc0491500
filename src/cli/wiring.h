#pragma once
// How the game's rooms are joined. Where one room needs another that it may not include, it offers
// a hook; this file alone sets and clears them, so every join of the game is read here:
//   gameplay  BallAssets::skinMeshSource  <- shop  SelectedSkinMesh: the selected skin's mesh
//   ads       AddCoins (its credit handler) <- flow  CreditCoins: the wallet
// The register functions of the rooms only register.
namespace dd::cli {

// At start-up, after the components are registered and before the first scene loads. Idempotent.
void InstallRoomHooks();
// When the run ends: every hook back to its empty state.
void RemoveRoomHooks();

}  // namespace dd::cli
