#pragma once
// The game's process-wide variables that each engine of its own state keeps apart
// (platform/core/engine_local.h): a level proved by the bot beside the running game must neither
// see nor change the game's pages, managers, events and counters.
namespace dd::cli {

// Before any engine of its own state exists. Idempotent.
void KeepGameStatePerEngine();

}  // namespace dd::cli
