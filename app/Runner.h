#pragma once

#include "app/RunnerOptions.h"

namespace Runner {

// Runs the game as the options say; returns the process exit code.
int Run(const RunnerOptions& options);

}  // namespace Runner
