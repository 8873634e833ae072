#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "squad/RagdollMapper.h"
#include "tests/support/SwingClip.h"
#include "tests/support/TemplateTreeBuilder.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A crowd of hanging soldiers, each running the whole character pipeline every frame: a
// cross-fade between two clips, a head rig and an arm rig, full-body IK, and the ragdoll
// mapper pinning the right hand to its ragdoll's. The benchmark and the allocation test
// share it. No gtest here: the benchmarks build it too.
namespace Testing {

// The fifteen bones the clips key, parents before children, named after what the full-body
// solver calls them; the pelvis is "Hips".
inline const std::vector<std::string>& PipelineBonePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> made{"Hips", "Hips/Chest", "Hips/Chest/Head"};
        for (const char* side : {"L", "R"}) {
            const std::string arm = std::string{"Hips/Chest/Arm."} + side;
            made.insert(made.end(), {arm, arm + "/Forearm", arm + "/Forearm/Hand"});
            const std::string leg = std::string{"Hips/Thigh."} + side;
            made.insert(made.end(), {leg, leg + "/Shin", leg + "/Shin/Foot"});
        }
        return made;
    }();
    return paths;
}

// Keyed 30 times a second like an exported clip: every bone swings, the hips bob and travel.
inline Platform::ClipPtr PipelineClip(const std::string& name, float length, float phase) {
    return SwingClip(name, length, phase, PipelineBonePaths());
}

// Calls the mapper the way a soldier does: set up on the first frame with mapping on, then
// once every frame after the updates.
class RagdollMapperDriver : public Platform::Component {
public:
    explicit RagdollMapperDriver(Skyhoist::RagdollMapper& mapper) : _mapper(mapper) {}

protected:
    void OnFirstFrame() override {
        _mapper.InitializeRagdollMapper();
        _mapper.RagdollToggle(true);
    }
    void OnLateUpdate() override { _mapper.PostUpdateIKBody(); }

private:
    Skyhoist::RagdollMapper& _mapper;
};

// A soldier hanging by its right hand: the animated body with its solvers under "Body",
// and beside it (so the mapper's swing of the body leaves them be) the aim and reach
// targets of its rigs, the ragdoll the mapper reads and the kinematic anchor holding the
// ragdoll's right hand. Faces +z, left toward -x.
inline std::shared_ptr<const Platform::ObjectTemplate> MakePipelineSoldier(
    const std::vector<Platform::ClipPtr>& clips) {
    using Platform::FieldValue;
    using Platform::Vec3;
    TemplateTreeBuilder soldier{"Soldier"};
    soldier.Place("Body/Hips", {0.0f, 1.0f, 0.0f});
    soldier.Place("Body/Hips/Chest", {0.0f, 0.4f, 0.0f});
    soldier.Place("Body/Hips/Chest/Head", {0.0f, 0.3f, 0.0f});
    for (const float side : {-1.0f, 1.0f}) {
        const std::string arm = side < 0.0f ? "Body/Hips/Chest/Arm.L" : "Body/Hips/Chest/Arm.R";
        soldier.Place(arm, {0.2f * side, 0.1f, 0.0f});
        soldier.Place(arm + "/Forearm", {0.0f, -0.3f, -0.02f});
        soldier.Place(arm + "/Forearm/Hand", {0.0f, -0.3f, 0.02f});
        const std::string leg = side < 0.0f ? "Body/Hips/Thigh.L" : "Body/Hips/Thigh.R";
        soldier.Place(leg, {0.1f * side, -0.05f, 0.0f});
        soldier.Place(leg + "/Shin", {0.0f, -0.45f, 0.03f});
        soldier.Place(leg + "/Shin/Foot", {0.0f, -0.45f, -0.03f});
    }
    soldier.At("Body/HeadRig");
    soldier.At("Body/ArmRig");
    soldier.Place("LookAt", {-3.0f, 2.0f, 5.0f});
    soldier.Place("ArmGoal", {-0.4f, 1.2f, 0.3f});
    soldier.Place("Ragdoll/Pelvis", {0.0f, 1.0f, 0.0f});
    soldier.Place("Ragdoll/Chest", {0.0f, 1.4f, 0.0f});
    soldier.Place("Ragdoll/Head", {0.0f, 1.7f, 0.0f});
    soldier.Place("Ragdoll/HandL", {-0.2f, 0.9f, 0.0f});
    soldier.Place("Ragdoll/HandR", {0.2f, 2.1f, 0.0f});
    soldier.Place("Ragdoll/FootL", {-0.1f, 0.1f, 0.0f});
    soldier.Place("Ragdoll/FootR", {0.1f, 0.1f, 0.0f});
    soldier.Place("Anchor", {0.2f, 2.15f, 0.0f});

    std::vector<FieldValue> clipList;
    for (const Platform::ClipPtr& clip : clips) {
        clipList.push_back({clip});
    }
    soldier.AddComponent("Body", "Animator", {{"_clips", {std::move(clipList)}}});
    const auto bone = [&soldier](const std::string& path) { return soldier.Link("Body/" + path); };
    const std::string armL = "Hips/Chest/Arm.L";
    const std::string armR = "Hips/Chest/Arm.R";
    soldier.AddComponent("Body", "FullBodyIK",
                         {{"_pelvis", bone("Hips")},
                          {"_spine", bone("Hips/Chest")},
                          {"_head", bone("Hips/Chest/Head")},
                          {"_leftUpperArm", bone(armL)},
                          {"_leftForearm", bone(armL + "/Forearm")},
                          {"_leftHand", bone(armL + "/Forearm/Hand")},
                          {"_rightUpperArm", bone(armR)},
                          {"_rightForearm", bone(armR + "/Forearm")},
                          {"_rightHand", bone(armR + "/Forearm/Hand")},
                          {"_leftThigh", bone("Hips/Thigh.L")},
                          {"_leftCalf", bone("Hips/Thigh.L/Shin")},
                          {"_leftFoot", bone("Hips/Thigh.L/Shin/Foot")},
                          {"_rightThigh", bone("Hips/Thigh.R")},
                          {"_rightCalf", bone("Hips/Thigh.R/Shin")},
                          {"_rightFoot", bone("Hips/Thigh.R/Shin/Foot")}});
    soldier.AddComponent("Body/HeadRig", "Rig");
    soldier.AddComponent("Body/HeadRig", "MultiAimConstraint",
                         {{"_constrainedObject", bone("Hips/Chest/Head")},
                          {"_sourceObjects", {std::vector<FieldValue>{soldier.Link("LookAt")}}}});
    soldier.AddComponent("Body/ArmRig", "Rig");
    soldier.AddComponent("Body/ArmRig", "TwoBoneIKConstraint",
                         {{"_root", bone(armL)},
                          {"_mid", bone(armL + "/Forearm")},
                          {"_tip", bone(armL + "/Forearm/Hand")},
                          {"_target", soldier.Link("ArmGoal")}});
    soldier.AddComponent("Ragdoll/HandR", "SphereCollider", {{"_radius", {0.05f}}});
    soldier.AddComponent("Ragdoll/HandR", "RigidBody", {{"_mass", {2.0f}}});
    soldier.AddComponent("Anchor", "SphereCollider", {{"_radius", {0.01f}}});
    soldier.AddComponent("Anchor", "RigidBody", {{"_mass", {0.0f}}, {"_isKinematic", {true}}});
    soldier.AddComponent("Body", "RagdollMapper",
                         {{"_fullBodyIK", soldier.Link("Body")},
                          {"_hangingDistanceMultiplier", {1.0f}},
                          {"_target", soldier.Link("Anchor")},
                          {"_ragdollPartLeftHand", soldier.Link("Ragdoll/HandL")},
                          {"_ragdollPartRightHand", soldier.Link("Ragdoll/HandR")},
                          {"_ragdollPartLeftFoot", soldier.Link("Ragdoll/FootL")},
                          {"_ragdollPartRightFoot", soldier.Link("Ragdoll/FootR")},
                          {"_ragdollPartPelvis", soldier.Link("Ragdoll/Pelvis")},
                          {"_ragdollPartBody", soldier.Link("Ragdoll/Chest")},
                          {"_ragdollPartHead", soldier.Link("Ragdoll/Head")}});
    return soldier.Build();
}

// Whether a sway writes the ragdoll's right hand itself, standing in for the physics when no
// physics step runs, or leaves it to the joint on the anchor.
enum class RagdollHand { PosedByCode, MovedByPhysics };

// One soldier of the crowd and the ragdoll pose its sway starts from.
struct PipelineSoldier {
    struct Part {
        Platform::Transform* transform = nullptr;
        Platform::Vec3 rest{0.0f};
    };

    Platform::Transform* root = nullptr;
    Platform::Animator* animator = nullptr;
    Platform::RigidBody* anchor = nullptr;
    Platform::Vec3 anchorRest{0.0f};
    Part hand;                // the ragdoll's right hand, the pendulum's pivot
    std::vector<Part> parts;  // the rest of the ragdoll
};

// Soldiers two metres apart, each in the middle of an endless cross-fade from Idle into Walk,
// mapping on, after a few frames of warm-up.
class CharacterPipelineScene {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    // So long that the fade is still running however long a run lasts.
    static constexpr float EndlessFade = 1.0e6f;

    explicit CharacterPipelineScene(int count) {
        const auto soldier = MakePipelineSoldier(clips);
        for (int i = 0; i < count; ++i) {
            Platform::SceneObject& copy = scene.Instantiate(
                *soldier, Platform::Vec3{2.0f * static_cast<float>(i), 0.0f, 0.0f},
                Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
            soldiers.push_back(Describe(copy.GetTransform()));
        }
        engine.RunFrame(FrameSeconds);  // the mappers' first frame
        for (const PipelineSoldier& s : soldiers) {
            s.animator->CrossFade("Walk", EndlessFade);
        }
        for (int frame = 0; frame < 3; ++frame) {
            engine.RunFrame(FrameSeconds);
        }
    }
    CharacterPipelineScene(const CharacterPipelineScene&) = delete;
    CharacterPipelineScene& operator=(const CharacterPipelineScene&) = delete;

    // Swings each ragdoll about its right hand and carries the anchor, as a flying helicopter
    // would; `time` in seconds, each soldier a little out of step with the next.
    void Sway(float time, RagdollHand hand) {
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            PipelineSoldier& s = soldiers[i];
            const float t = time + 0.37f * static_cast<float>(i);
            const Platform::Vec3 travel{0.3f * std::sin(t), 0.0f, 0.2f * std::cos(1.3f * t)};
            const Platform::Quat swing = Platform::EulerDegrees(
                {12.0f * std::sin(1.7f * t), 0.0f, 20.0f * std::sin(2.1f * t)});
            const Platform::Vec3 pivot = s.hand.rest + travel;
            for (const PipelineSoldier::Part& part : s.parts) {
                part.transform->SetPositionAndRotation(pivot + swing * (part.rest - s.hand.rest),
                                                       swing);
            }
            if (hand == RagdollHand::PosedByCode) {
                s.hand.transform->SetPositionAndRotation(pivot, swing);
            }
            s.anchor->MovePosition(s.anchorRest + travel);
        }
    }

    // The frame's character work, no physics: the poses, the mappers' after-update calls and
    // the rigs and IK, as a frame runs them.
    void RunPipeline() {
        scene.RunPoseStep();
        scene.RunLateUpdates();
        scene.RunSolveStep();
    }

    std::vector<Platform::ClipPtr> clips{PipelineClip("Idle", 2.0f, 0.0f),
                                         PipelineClip("Walk", 1.0f, 1.0f)};
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    std::vector<PipelineSoldier> soldiers;

private:
    static PipelineSoldier Describe(Platform::Transform& root) {
        const auto part = [&root](const char* path) {
            Platform::Transform* found = root.Find(path);
            if (!found) {
                throw std::logic_error(std::string{"no soldier part "} + path);
            }
            return PipelineSoldier::Part{found, found->GetPosition()};
        };
        PipelineSoldier s;
        s.root = &root;
        Platform::SceneObject& body = part("Body").transform->GetSceneObject();
        s.animator = body.GetComponent<Platform::Animator>();
        body.AddComponent<RagdollMapperDriver>(*body.GetComponent<Skyhoist::RagdollMapper>());
        s.anchor = part("Anchor").transform->GetSceneObject().GetComponent<Platform::RigidBody>();
        s.anchorRest = part("Anchor").rest;
        s.hand = part("Ragdoll/HandR");
        for (const char* path : {"Ragdoll/Pelvis", "Ragdoll/Chest", "Ragdoll/Head", "Ragdoll/HandL",
                                 "Ragdoll/FootL", "Ragdoll/FootR"}) {
            s.parts.push_back(part(path));
        }
        return s;
    }
};

}  // namespace Testing
