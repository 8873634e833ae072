#pragma once

namespace Platform {

struct WorldState;

// After a step the solver leaves jointed bodies a little apart, most where a chain is
// jerked hard: a soldier hanging from a whipping ladder, a ladder under a sharp turn.
// This closes the joints by moving bodies, never by changing velocities:
// 1. a few sweeps shift the two bodies of each joint toward each other, the lighter
//    one further, so their pivots meet;
// 2. every joint to a body that never moves (kinematic or static) then walks out along
//    the joints from there and sets each body it reaches on the pivot of the body it
//    came from, so whatever hangs from a grip ends the step whole and on it.
// Shifts only, no turns: turning bodies would fight hinge and fixed-joint angles.
// Sleeping bodies stay where they are. Call it once kinematic bodies are at their
// targets.
void CloseJointPivots(WorldState& state);

}  // namespace Platform
