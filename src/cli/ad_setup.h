#pragma once
// The run's ad network and analytics: the sandbox network with its settings and the command
// line's --ads override, the local analytics store with its crash handler, and the crash reports
// of earlier runs, reported once. `digdrop analytics` lists what the store holds.
#include <filesystem>
#include <optional>

#include "cli/options.h"

namespace dd::cli {

// Before the engine is made. `dataDir` is empty when the run keeps nothing on disk.
void StartAdServices(const Options& options, const std::optional<std::filesystem::path>& dataDir);
// After the engine is gone (its ad objects belong to the network).
void StopAdServices();

// `digdrop analytics`: one line per stored record, oldest first.
int ListAnalytics(const Options& options);

}  // namespace dd::cli
