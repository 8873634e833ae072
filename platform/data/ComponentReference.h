#pragma once

#include <ostream>
#include <span>

namespace Platform {

class ComponentType;

// Writes the Markdown reference of every registered component, sorted by name: a table
// of each one's authored fields with type, default, editor range and whether the data
// must set it. In the game binary that is what data files may name; a test binary adds
// its own doubles.
void WriteComponentReference(std::ostream& out);
// The same for exactly these types, in this order.
void WriteComponentReference(std::ostream& out, std::span<const ComponentType* const> types);

}  // namespace Platform
