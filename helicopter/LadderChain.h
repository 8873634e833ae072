#pragma once

#include "helicopter/LadderPart.h"
#include "platform/fields/ComponentType.h"
#include "platform/fields/FieldValue.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class HingeJoint;
}

namespace Skyhoist {

// The rope ladder under the helicopter: its rungs in order, the root rung at
// index 0. Rungs up to the available one are shown; the others wait hidden
// and are revealed one at a time as squad members climb aboard.
class LadderChain : public Platform::Component {
public:
    static constexpr std::string_view LADDER_PART_TAG = "Ladder_Part";
    // The most rungs a ladder has, built or authored. Tagged rungs past it are
    // hidden, so they stay out of the physics world too.
    static constexpr int MAX_LADDER_PARTS = 100;

    // Builds the rung list. The ladder has no creation step of its own: the
    // helicopter calls this once, at its creation.
    void InitializeLadder();

    int LadderPartCount() const { return static_cast<int>(_ladderPartList.size()); }
    int CurrentAvailableIndex() const { return _currentAvailableIndex; }
    // The rung spacing along y.
    float LadderPartYOffset() const { return _ladderOffset.y; }
    // 0 outside the ladder.
    float GetLadderPartYOffset(int index) const;
    // None outside the ladder.
    Platform::Transform* GetLadderPartTransform(int index) const;
    // Shows the next rung and makes it the available one; at the last rung it
    // does nothing. The index never goes back.
    void SetNextAvailableLadderPart();

    static void DeclareFields(Platform::FieldDeclarations<LadderChain>& fields);

private:
    // A rung's pose in the space of the body its joint hangs it from, taken
    // when the rung joined the ladder; none for a rung that hangs from nothing.
    struct HangingPose {
        bool isHeld = false;
        Platform::Vec3 position{0.0f};
        Platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void InitializeLadder_1();
    void InitializeLadder_2();
    void GetLadderList(Platform::Transform& parent, bool& hidRungs);
    static void HideExtraRung(Platform::Transform& rung, bool& hidRungs);
    void ReportHiddenRungs(bool hidRungs) const;
    void HangFrom(Platform::HingeJoint& hinge, const Platform::Transform& previous);
    void AddLadderPart(Platform::Transform& rung, bool keepShownState = false);
    static HangingPose HangingPoseOf(const Platform::Transform& rung);
    void RevealLadderPart(int index);
    void ReportAvailableIndexPastTheEnd() const;
    void Report(const std::string& problem) const;

    Platform::TemplatePtr _ladderPartTemplate;
    Platform::Ref<Platform::Transform> _ladderPartRoot;
    std::vector<LadderPart> _ladderPartList;
    int _ladderPartAmount = 10;
    int _ladderInitialAvailiableIndex = 1;
    Platform::Vec3 _ladderOffset{0.0f, -1.0f, 0.0f};
    bool _isMethod1 = true;
    int _currentAvailableIndex = 0;
    // One per rung of _ladderPartList, at the same index.
    std::vector<HangingPose> _hangingPoses;
};

}  // namespace Skyhoist
