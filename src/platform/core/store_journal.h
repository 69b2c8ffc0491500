#pragma once
// How every SQLite store of the game (preferences, reminders, analytics) keeps its journal. Every
// store syncs in full as well: with WAL, NORMAL survives a killed process but may lose the last
// writes on power loss, and a phone's battery does run out.
namespace dd::store_journal {

#ifdef __EMSCRIPTEN__
// A page's /data lives in memory, and the page copies its files to IndexedDB between frames: the
// copy lists them, then reads them a moment later. A WAL store's -wal and -shm are part of its
// contents and vanish in that moment when it checkpoints or closes; a rollback journal lives only
// inside a write, so between frames every store is its one complete file.
inline constexpr const char* kMode = "delete";
inline constexpr const char* kSetMode = "PRAGMA journal_mode=DELETE";
inline constexpr const char* kPragmas = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
#else
// WAL: a write is on disk when it returns, and a killed process loses nothing that was written.
inline constexpr const char* kMode = "wal";
inline constexpr const char* kSetMode = "PRAGMA journal_mode=WAL";
inline constexpr const char* kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
#endif

}  // namespace dd::store_journal
