#pragma once

#include "app/RunnerOptions.h"

#include <optional>

namespace Runner {

// Reads the command line into `options`. Returns the exit code when the
// process is done already: help was asked for, or the command line was refused
// with one line on standard error. Returns nothing when the run should go on.
std::optional<int> ReadCommandLine(int argc, char** argv, RunnerOptions& options);

}  // namespace Runner
