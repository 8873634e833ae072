#include "platform/physics/CollisionGroup.h"

#include "platform/fields/ComponentType.h"

#include <limits>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(CollisionGroup, "CollisionGroup");

namespace {

// Past the largest id the count starts again at 1: groups alive together are few,
// and a group made that many groups ago is long gone.
int NextGroupId() {
    static int last = 0;
    last = last == std::numeric_limits<int>::max() ? 1 : last + 1;
    return last;
}

}  // namespace

CollisionGroup::CollisionGroup() : _id(NextGroupId()) {}

}  // namespace Platform
