#pragma once

#include "platform/animation/FullBodyIK.h"
#include "platform/scene/Scene.h"

#include <array>
#include <string>

namespace Testing {

// A man-sized skeleton under a character root that faces +z, left toward -x: the pelvis at
// 1 m, arms hanging with elbows a little back, legs with knees a little forward. Every limb
// bone is 0.3 m (arms) or 0.45 m (legs) long. No gtest here: the benchmarks build it too.
struct BipedSkeleton {
    using Bone = Platform::FullBodyIK::Bone;

    Platform::SceneObject* root = nullptr;
    std::array<Platform::Transform*, Platform::FullBodyIK::BoneCount> bones{};

    Platform::Transform& operator[](Bone bone) const {
        return *bones[static_cast<std::size_t>(bone)];
    }
    // The body's full-body solver with every bone linked.
    Platform::FullBodyIK& AddFullBodyIK() const {
        auto& solver = root->AddComponent<Platform::FullBodyIK>();
        for (int i = 0; i < Platform::FullBodyIK::BoneCount; ++i) {
            solver.SetBone(static_cast<Bone>(i), bones[static_cast<std::size_t>(i)]);
        }
        return solver;
    }

    static BipedSkeleton Build(Platform::Scene& scene, Platform::Vec3 at = Platform::Vec3{0.0f},
                               const std::string& name = "Biped") {
        using Platform::Vec3;
        BipedSkeleton body;
        body.root = &scene.CreateObject(name);
        body.root->GetTransform().SetPosition(at);
        const auto add = [&](Bone bone, Bone parent, Vec3 position, const char* boneName) {
            Platform::Transform* above =
                bone == Bone::Pelvis ? &body.root->GetTransform() : &body[parent];
            Platform::Transform& made = scene.CreateObject(boneName, above).GetTransform();
            made.SetPosition(at + position);
            body.bones[static_cast<std::size_t>(bone)] = &made;
        };
        add(Bone::Pelvis, Bone::Pelvis, {0.0f, 1.0f, 0.0f}, "Pelvis");
        add(Bone::Spine, Bone::Pelvis, {0.0f, 1.4f, 0.0f}, "Chest");
        add(Bone::Head, Bone::Spine, {0.0f, 1.7f, 0.0f}, "Head");
        for (const float side : {-1.0f, 1.0f}) {
            const bool left = side < 0.0f;
            const auto pick = [left](Bone l, Bone r) { return left ? l : r; };
            // Elbow 0.02 m back: sqrt(0.3^2 - 0.02^2) down from the shoulder.
            const float drop = 0.299333f;
            add(pick(Bone::LeftUpperArm, Bone::RightUpperArm), Bone::Spine,
                {0.2f * side, 1.5f, 0.0f}, left ? "LeftUpperArm" : "RightUpperArm");
            add(pick(Bone::LeftForearm, Bone::RightForearm),
                pick(Bone::LeftUpperArm, Bone::RightUpperArm), {0.2f * side, 1.5f - drop, -0.02f},
                left ? "LeftForearm" : "RightForearm");
            add(pick(Bone::LeftHand, Bone::RightHand), pick(Bone::LeftForearm, Bone::RightForearm),
                {0.2f * side, 1.5f - 2.0f * drop, 0.0f}, left ? "LeftHand" : "RightHand");
            // Knee 0.03 m forward.
            const float legDrop = 0.448999f;
            add(pick(Bone::LeftThigh, Bone::RightThigh), Bone::Pelvis, {0.1f * side, 0.95f, 0.0f},
                left ? "LeftThigh" : "RightThigh");
            add(pick(Bone::LeftCalf, Bone::RightCalf), pick(Bone::LeftThigh, Bone::RightThigh),
                {0.1f * side, 0.95f - legDrop, 0.03f}, left ? "LeftCalf" : "RightCalf");
            add(pick(Bone::LeftFoot, Bone::RightFoot), pick(Bone::LeftCalf, Bone::RightCalf),
                {0.1f * side, 0.95f - 2.0f * legDrop, 0.0f}, left ? "LeftFoot" : "RightFoot");
        }
        return body;
    }
};

}  // namespace Testing
