#pragma once

#include "app/RunnerOptions.h"
#include "app/WindowBackEnd.h"

namespace Runner {

// The process's exit codes.
namespace ExitCode {
inline constexpr int Played = 0;
inline constexpr int Refused = 1;  // bad data, scripts or output files
inline constexpr int BadCommandLine = 2;
// Played to the end, but some pose went NaN or infinite and was held back.
inline constexpr int NonFinitePoses = 3;
// A level asked for with --levels went on past --max-level-frames without ending.
inline constexpr int LevelStalled = 4;
}  // namespace ExitCode

// Runs the game as the options say; returns the process exit code. A run that
// is not headless, or takes a screenshot, needs `window`; without one it is
// refused.
int Run(const RunnerOptions& options, const WindowBackEnd* window = nullptr);

}  // namespace Runner
