#pragma once
// Makes what the stores just wrote last beyond this process. On the desktop SQLite's own sync has
// done it already; in a browser page the files live in memory over IndexedDB, and this starts the
// copy back (coalesced: at most one copy runs, another follows if writes came meanwhile). The
// page also copies when it is hidden.
#include <functional>

namespace dd::prefs_persist {

void AfterWrite();

// Whether everything written so far lasts beyond this process: always on the desktop; in a page,
// once no copy to IndexedDB runs or is due. What the player is shown as kept (a won level) waits
// for it, so a tab closed at once loses nothing that was shown.
bool Saved();

// Tests stand in for the page's copy: Saved() answers `saved()` until it is reset to nullptr.
void SetSavedForTest(std::function<bool()> saved);

}  // namespace dd::prefs_persist
