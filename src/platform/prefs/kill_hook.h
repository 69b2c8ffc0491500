#pragma once
// Test only: a kill aimed at a write. With DD_PREFS_KILL_AT_WRITE=N (or "N:after") the process
// kills itself with SIGKILL just after the Nth write of the preference store commits; with
// "N:before", just before it commits. Writes are counted from the first one made while the
// variable is set. Unset, the hook costs one getenv per write. The kill tests use it to land
// kills exactly on durable writes instead of at random moments.
namespace dd::prefs_detail {

enum class WriteStage { BeforeCommit, AfterCommit };

// Called by every durable write, once before it commits and once after a commit that succeeded.
void KillPoint(WriteStage stage);

}  // namespace dd::prefs_detail
