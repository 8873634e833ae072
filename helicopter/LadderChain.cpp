#include "helicopter/LadderChain.h"

#include "platform/diagnostics/DebugLog.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <string>
#include <utility>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(LadderChain, "LadderChain");

namespace {

// The body that a rung's joint hangs it from, if any.
Platform::RigidBody* HolderOf(const Platform::Transform& rung) {
    const auto* joint = rung.GetSceneObject().GetComponent<Platform::Joint>();
    return joint ? joint->ConnectedBody() : nullptr;
}

}  // namespace

void LadderChain::DeclareFields(Platform::FieldDeclarations<LadderChain>& fields) {
    fields.Add("_ladderPartTemplate", &LadderChain::_ladderPartTemplate);
    fields.Add("_ladderPartRoot", &LadderChain::_ladderPartRoot).Required();
    constexpr auto most = static_cast<float>(MAX_LADDER_PARTS);
    fields.Add("_ladderPartAmount", &LadderChain::_ladderPartAmount).Range(1.0f, most);
    fields.Add("_ladderInitialAvailiableIndex", &LadderChain::_ladderInitialAvailiableIndex)
        .Range(1.0f, most - 1.0f);
    // A hundred rungs a hundred apart still sit well inside the world.
    fields.Add("_ladderOffset", &LadderChain::_ladderOffset).Range(-100.0f, 100.0f);
    fields.Add("_isMethod1", &LadderChain::_isMethod1);
}

void LadderChain::InitializeLadder() {
    _ladderPartList.clear();
    _hangingPoses.clear();
    if (!_ladderPartRoot) {
        Report("no _ladderPartRoot, so the ladder has no rungs");
        _currentAvailableIndex = _ladderInitialAvailiableIndex;
        return;
    }
    if (_isMethod1) {
        InitializeLadder_1();
    } else {
        InitializeLadder_2();
    }
    ReportAvailableIndexPastTheEnd();
}

float LadderChain::GetLadderPartYOffset(int index) const {
    if (index < 0 || index >= LadderPartCount()) {
        return 0.0f;
    }
    return _ladderPartList[static_cast<std::size_t>(index)].OriginYOffset();
}

Platform::Transform* LadderChain::GetLadderPartTransform(int index) const {
    if (index < 0 || index >= LadderPartCount()) {
        return nullptr;
    }
    return _ladderPartList[static_cast<std::size_t>(index)].MyTransform();
}

void LadderChain::SetNextAvailableLadderPart() {
    if (_currentAvailableIndex >= LadderPartCount() - 1) {
        return;
    }
    ++_currentAvailableIndex;
    RevealLadderPart(_currentAvailableIndex);
}

// From the template: tagged children of the root first, then new rungs, each
// one offset below the last and hinged to it. Tagged children past the amount
// keep their authored state, up to the most rungs a ladder has.
void LadderChain::InitializeLadder_1() {
    Platform::Transform& root = *_ladderPartRoot;
    AddLadderPart(root, true);
    int tagged = 1;  // the root is the first
    bool hidRungs = false;
    // By index: showing a rung runs its components, which must not upset the walk.
    for (int i = 0; i < root.ChildCount(); ++i) {
        Platform::Transform& child = root.GetChild(i);
        if (!child.GetSceneObject().CompareTag(LADDER_PART_TAG)) {
            continue;
        }
        if (tagged++ >= MAX_LADDER_PARTS) {
            HideExtraRung(child, hidRungs);
        } else if (LadderPartCount() < _ladderPartAmount) {
            AddLadderPart(child);
        }
    }
    ReportHiddenRungs(hidRungs);
    if (LadderPartCount() < _ladderPartAmount && !_ladderPartTemplate) {
        Report("no _ladderPartTemplate to make rungs from; the ladder has " +
               std::to_string(LadderPartCount()) + " of " + std::to_string(_ladderPartAmount));
    }
    bool reportedUnhinged = false;
    while (LadderPartCount() < _ladderPartAmount && _ladderPartTemplate) {
        Platform::Transform& previous = *_ladderPartList.back().MyTransform();
        Platform::SceneObject& rung =
            GetScene().Instantiate(*_ladderPartTemplate, previous.GetPosition() + _ladderOffset,
                                   previous.GetRotation(), &root);
        auto* hinge = rung.GetComponent<Platform::HingeJoint>();
        if (hinge) {
            HangFrom(*hinge, previous);
        } else if (!std::exchange(reportedUnhinged, true)) {
            Report("rungs of template '" + _ladderPartTemplate->Name() +
                   "' have no HingeJoint, so they do not hang from one another");
        }
        AddLadderPart(rung.GetTransform());
    }
    _currentAvailableIndex = _ladderInitialAvailiableIndex;
}

void LadderChain::HangFrom(Platform::HingeJoint& hinge, const Platform::Transform& previous) {
    auto* body = previous.GetSceneObject().GetComponent<Platform::RigidBody>();
    if (!body) {
        Report("'" + previous.GetPath() +
               "' has no RigidBody, so the rung below it hangs from the world instead");
    }
    hinge.SetConnectedBody(body);
}

// From the scene: the tagged objects under the root, through tagged objects only.
void LadderChain::InitializeLadder_2() {
    AddLadderPart(*_ladderPartRoot);
    bool hidRungs = false;
    GetLadderList(*_ladderPartRoot, hidRungs);
    ReportHiddenRungs(hidRungs);
    _currentAvailableIndex = _ladderInitialAvailiableIndex;
}

void LadderChain::GetLadderList(Platform::Transform& parent, bool& hidRungs) {
    for (int i = 0; i < parent.ChildCount(); ++i) {
        Platform::Transform& child = parent.GetChild(i);
        if (!child.GetSceneObject().CompareTag(LADDER_PART_TAG)) {
            continue;
        }
        if (LadderPartCount() >= MAX_LADDER_PARTS) {
            HideExtraRung(child, hidRungs);  // and every rung under it
            continue;
        }
        AddLadderPart(child);
        GetLadderList(child, hidRungs);
    }
}

void LadderChain::HideExtraRung(Platform::Transform& rung, bool& hidRungs) {
    rung.GetSceneObject().SetActive(false);
    hidRungs = true;
}

void LadderChain::ReportHiddenRungs(bool hidRungs) const {
    if (hidRungs) {
        Report("more than " + std::to_string(MAX_LADDER_PARTS) +
               " rungs are authored; the ladder takes the first " +
               std::to_string(MAX_LADDER_PARTS) + " and hides the rest");
    }
}

void LadderChain::AddLadderPart(Platform::Transform& rung, bool keepShownState) {
    const int index = LadderPartCount();
    _ladderPartList.emplace_back(rung, rung.GetPosition().y - GetTransform().GetPosition().y);
    _hangingPoses.push_back(HangingPoseOf(rung));
    if (!keepShownState) {
        rung.GetSceneObject().SetActive(index <= _ladderInitialAvailiableIndex);
    }
}

LadderChain::HangingPose LadderChain::HangingPoseOf(const Platform::Transform& rung) {
    const Platform::RigidBody* holder = HolderOf(rung);
    if (!holder) {
        return {};
    }
    const Platform::Transform& at = holder->GetTransform();
    const Platform::Quat toHolder = glm::inverse(at.GetRotation());
    return {true, toHolder * (rung.GetPosition() - at.GetPosition()),
            toHolder * rung.GetRotation()};
}

// A hidden rung's body is out of the world and its joint lets go; its joint
// takes hold again with the poses the two bodies have when it is shown. So it
// is shown where it hung, moving with what it hangs from, or the ladder would
// keep a kink (or a stretch) from wherever the hidden rung was left.
void LadderChain::RevealLadderPart(int index) {
    Platform::Transform* rung = GetLadderPartTransform(index);
    if (!rung) {
        return;
    }
    Platform::SceneObject& object = rung->GetSceneObject();
    const HangingPose& pose = _hangingPoses[static_cast<std::size_t>(index)];
    Platform::RigidBody* holder = HolderOf(*rung);
    const bool placeIt = !object.IsActiveInHierarchy() && pose.isHeld && holder;
    if (placeIt) {
        const Platform::Transform& at = holder->GetTransform();
        rung->SetPositionAndRotation(at.GetPosition() + at.GetRotation() * pose.position,
                                     at.GetRotation() * pose.rotation);
    }
    object.SetActive(true);
    auto* body = object.GetComponent<Platform::RigidBody>();
    if (placeIt && body && body->IsDynamic() && body->IsActiveAndEnabled()) {
        const Platform::Vec3 arm = rung->GetPosition() - holder->GetTransform().GetPosition();
        body->SetVelocity(holder->Velocity() + glm::cross(holder->AngularVelocity(), arm));
    }
}

void LadderChain::ReportAvailableIndexPastTheEnd() const {
    if (_currentAvailableIndex < LadderPartCount()) {
        return;
    }
    Report("the first available rung, " + std::to_string(_currentAvailableIndex) +
           ", is past the last of " + std::to_string(LadderPartCount()) +
           " rungs; give the ladder more rungs or lower _ladderInitialAvailiableIndex");
}

void LadderChain::Report(const std::string& problem) const {
    Platform::DebugLog::Write("LadderChain '" + GetTransform().GetPath() + "': " + problem);
}

}  // namespace Skyhoist
