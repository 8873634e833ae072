#pragma once

#include "core/GameEvent.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Skyhoist {

class Floor;
class SquadMember;

// A rescue building: a tower of floors whose cells hold trapped soldiers. It
// collects its soldiers when made and counts the rescued ones, announcing the
// running count and, once all are out or when asked, whether enough were saved.
// Nothing in the game rescues a soldier from a building yet: the counting is
// ready for level logic that does.
class Building : public Platform::Component {
public:
    // Shared by every building.
    static GameEvent<int> UpdateRescueAmount;
    static GameEvent<bool> UpdateRescueResult;

    const std::vector<Platform::Ref<Floor>>& FloorArray() const { return _floorArray; }
    // World heights of the marks, read at each call; 0 without one.
    float StartHeight() const;
    float RoofHeight() const;
    float FlyAwayHeight() const;
    int RescuedAmount() const { return _rescuedAmount; }
    std::size_t SquadMemberCount() const { return _squadMembers.size(); }

    // The verdict: success while no more than the tolerance were lost.
    void CalculateRescueResult();
    // The hook for level logic: one more soldier is out.
    void OnTrappedRescued();

    void OnCreate() override;

    static void DeclareFields(Platform::FieldDeclarations<Building>& fields);

private:
    std::vector<Platform::Ref<Floor>> _floorArray;
    Platform::Ref<Platform::Transform> _startPoint;
    Platform::Ref<Platform::Transform> _roofPoint;
    Platform::Ref<Platform::Transform> _flyAwayPoint;
    int _rescueTolerance = 3;
    std::vector<Platform::Ref<SquadMember>> _squadMembers;
    int _rescuedAmount = 0;
};

}  // namespace Skyhoist
