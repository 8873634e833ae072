#include "platform/physics/ReservingSolver.h"

namespace Platform {
namespace {

// What a batch will need, made before Bullet counts it: our hinge, cone-twist and fixed
// joints give up to six rows each, and each contact point up to two friction rows. The
// points themselves are counted: a manifold can hold four, but a pile of resting ragdolls
// holds one or two a manifold, and room for four had a heavy fight reserve tens of
// megabytes.
constexpr int RowsPerJoint = 6;
constexpr int FrictionRowsPerPoint = 2;

int ContactPointsOf(btPersistentManifold** manifolds, int count) {
    int points = 0;
    for (int i = 0; i < count; ++i) {
        points += manifolds[i]->getNumContacts();
    }
    return points;
}

// Room for twice `need` whenever less than `need` is left, so the array is resized
// seldom and never by a few entries at a time.
template <class T>
void Reserve(btAlignedObjectArray<T>& array, int need) {
    if (array.capacity() < need) {
        array.reserve(2 * need);
    }
}

// After a batch: an array that came within a quarter of its room gets twice what it held.
template <class T>
void Widen(btAlignedObjectArray<T>& array) {
    const int used = array.size();
    if (4 * used > 3 * array.capacity()) {
        array.reserve(2 * used);
    }
}

}  // namespace

btScalar ReservingSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                     btPersistentManifold** manifolds, int numManifolds,
                                     btTypedConstraint** constraints, int numConstraints,
                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                     btDispatcher* dispatcher) {
    KeepRoom(numBodies, ContactPointsOf(manifolds, numManifolds), numConstraints);
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer,
        dispatcher);
}

btScalar ReservingSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                        const btContactSolverInfo& info) {
    KeepRoomForWhatWasUsed();
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies,
                                                                              info);
}

void ReservingSolver::KeepRoom(int bodies, int points, int constraints) {
    const int jointRows = RowsPerJoint * constraints;
    // The batch's bodies and the fixed body; kinematic bodies met on the way come on top.
    Reserve(m_tmpSolverBodyPool, bodies + 1);
    Reserve(m_tmpConstraintSizesPool, constraints);
    Reserve(m_tmpSolverNonContactConstraintPool, jointRows);
    Reserve(m_orderNonContactConstraintPool, jointRows);
    Reserve(m_tmpSolverContactConstraintPool, points);
    Reserve(m_orderTmpConstraintPool, points);
    Reserve(m_tmpSolverContactFrictionConstraintPool, FrictionRowsPerPoint * points);
    Reserve(m_orderFrictionConstraintPool, FrictionRowsPerPoint * points);
}

void ReservingSolver::KeepRoomForWhatWasUsed() {
    Widen(m_tmpSolverBodyPool);
    Widen(m_tmpConstraintSizesPool);
    Widen(m_tmpSolverNonContactConstraintPool);
    Widen(m_orderNonContactConstraintPool);
    Widen(m_tmpSolverContactConstraintPool);
    Widen(m_orderTmpConstraintPool);
    Widen(m_tmpSolverContactFrictionConstraintPool);
    Widen(m_orderFrictionConstraintPool);
    Widen(m_tmpSolverContactRollingFrictionConstraintPool);
}

}  // namespace Platform
