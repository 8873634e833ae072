#pragma once

#include "platform/scene/Component.h"

namespace Platform {

// The rigid bodies at and under its object form one group: they collide with one
// another and with every body outside all groups, as the layer table says, but
// never with the bodies of another group. A ragdoll is one group, so its own limbs
// keep out of each other while ragdolls hung from one point pass through each
// other instead of fighting for the same space.
//
// A body takes the group of its nearest ancestor that has one when it joins the
// world; the group has no fields, and switching it off changes nothing.
class CollisionGroup : public Component {
public:
    CollisionGroup();
    // Never 0, which stands for "in no group"; no two groups made in one run share it.
    int Id() const { return _id; }

private:
    int _id;
};

}  // namespace Platform
