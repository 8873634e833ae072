/*
 * Tallies rescues against a roster of soldiers fixed at creation. Each rescue reported to
 * OnTrappedRescued raises the count and publishes it, and the rescue that completes the roster
 * also publishes success; CalculateRescueResult gives a verdict on demand. Both events are static,
 * so listeners hear all buildings on the same two channels.
 */
#include "enemies/Building.h"

#include "enemies/Floor.h"
#include "platform/scene/SceneObject.h"
#include "squad/SquadMember.h"

namespace Skyhoist {
namespace {

float HeightOf(const Platform::Ref<Platform::Transform>& mark) {
    const Platform::Transform* transform = mark.Get();
    return transform ? transform->GetPosition().y : 0.0f;
}

}  // namespace

SKYHOIST_REGISTER_COMPONENT(Building, "Building");

GameEvent<int> Building::UpdateRescueAmount{"UpdateRescueAmount"};
GameEvent<bool> Building::UpdateRescueResult{"UpdateRescueResult"};

void Building::DeclareFields(Platform::FieldDeclarations<Building>& fields) {
    fields.Add("_floorArray", &Building::_floorArray);
    fields.Add("_startPoint", &Building::_startPoint);
    fields.Add("_roofPoint", &Building::_roofPoint);
    fields.Add("_flyAwayPoint", &Building::_flyAwayPoint);
    fields.Add("_rescueTolerance", &Building::_rescueTolerance);
}

// The soldiers active in the building when it is made are the ones it counts on.
void Building::OnCreate() {
    std::vector<SquadMember*> found;
    GetSceneObject().GetComponentsInChildren(found);
    _squadMembers.assign(found.begin(), found.end());
    _rescuedAmount = 0;
}

float Building::StartHeight() const { return HeightOf(_startPoint); }
float Building::RoofHeight() const { return HeightOf(_roofPoint); }
float Building::FlyAwayHeight() const { return HeightOf(_flyAwayPoint); }

void Building::OnTrappedRescued() {
    ++_rescuedAmount;
    UpdateRescueAmount.Invoke(_rescuedAmount);
    // Equality makes this fire on the completing rescue alone; with an empty roster the count is
    // already 1 here, so it doesn't match.
    if (static_cast<std::size_t>(_rescuedAmount) == _squadMembers.size()) {
        UpdateRescueResult.Invoke(true);
    }
}

void Building::CalculateRescueResult() {
    // With 8 soldiers and a tolerance of 3, 5 rescues are needed; with 2 soldiers it is -1, so
    // zero rescues pass.
    const int needed = static_cast<int>(_squadMembers.size()) - _rescueTolerance;
    UpdateRescueResult.Invoke(_rescuedAmount >= needed);
}

}  // namespace Skyhoist
