#pragma once

// Private to the physics layer, like BulletBridge.h.

#include <btBulletDynamicsCommon.h>

namespace Platform {

// Bullet's sequential-impulse solver with its working arrays kept roomy. Bullet sizes
// several of them to exactly what one batch of islands needs, so each new peak of joint
// rows, bodies or contacts in a batch (two ragdolls' islands merging, a hinge reaching its
// limit) would reach the heap in the middle of play. Here an array is doubled before a
// batch that may not fit it, and after any batch that filled it past three quarters.
class ReservingSolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

protected:
    // Bullet empties the arrays here, so what the batch used is read first.
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;

private:
    void KeepRoom(int bodies, int contactPoints, int constraints);
    void KeepRoomForWhatWasUsed();
};

}  // namespace Platform
