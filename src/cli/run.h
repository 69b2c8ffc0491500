#pragma once
#include "cli/options.h"

namespace dd::cli {

// Runs the game as the options say; returns the process exit code.
int Run(const Options& options);
// --content DIR, when given, as the content root; false (with one line) when DIR is no content
// folder.
bool UseContentOption(const Options& options);
// argv in, exit code out: parse errors exit 2 with one line and the usage.
int Main(int argc, char** argv);

}  // namespace dd::cli
