#pragma once

#include "app/StagedFile.h"

#include <cstdint>
#include <vector>

namespace Runner {

// Writes an RGBA picture (top row first) as a PNG into `file` and puts the
// file in place. Throws, naming the file, when it cannot be written.
void WritePng(StagedFile& file, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace Runner
