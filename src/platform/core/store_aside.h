#pragma once
// Setting a damaged store file aside: it is renamed, never deleted, so nothing in it is lost and a
// fresh store can start in its place. Shared by the preference, notification and analytics
// stores. Neither function throws, whatever is at the path (a link loop, a name too long).
#include <filesystem>
#include <string>

namespace dd {

// Whether anything is at `file`: a file, a folder, a link (even a dangling or looping one).
bool AnythingAt(const std::filesystem::path& file);

// Renames `file` and its -wal and -shm to "<file>.damaged-<UTC time>[-n]", a name no earlier
// move used. Returns the new name of the main file, or an empty path with `error` set when a
// rename failed (then no fresh store may start: it would pick up the old journal files).
std::filesystem::path MoveStoreAside(const std::filesystem::path& file, std::string& error);

}  // namespace dd
