#pragma once

#include <filesystem>
#include <string>

namespace Runner {

// The level designer's command: samples new stored positions for one unit
// spawner of a level file and writes them back into that file. The spawner is
// named by its object's path from the file's root ("Level 1/Route/Waypoint 0/
// Enemies"), and must be written in that file itself, not in a template the
// file places. Returns the number of positions written; throws on bad data.
int GeneratePositions(const std::filesystem::path& assets, const std::filesystem::path& levelFile,
                      const std::string& spawnerPath);

}  // namespace Runner
