#pragma once
// Makes what the stores just wrote last beyond this process. On the desktop SQLite's own sync has
// done it already; in a browser page the files live in memory over IndexedDB, and this starts the
// copy back (coalesced: at most one copy runs, another follows if writes came meanwhile). The
// page also copies when it is hidden.
namespace dd::prefs_persist {

void AfterWrite();

}  // namespace dd::prefs_persist
