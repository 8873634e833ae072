#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/support/ComponentRecipes.h"
#include "tests/support/TemplateTreeBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing {

// A rotation key about one axis, in degrees, the way clips are authored.
inline Platform::ClipKey<Platform::Quat> Turn(float time, Platform::Vec3 eulerDegrees) {
    return {time, Platform::EulerDegrees(eulerDegrees)};
}

inline Platform::ClipPtr MakeClip(std::string name, float length, bool loop,
                                  std::vector<Platform::BoneTrack> tracks) {
    return std::make_shared<const Platform::AnimationClip>("clips/" + name + ".json", name, length,
                                                           loop, std::move(tracks));
}

// One turning bone: "Hips" yaws from 0 to `degrees` over the clip.
inline Platform::ClipPtr YawClip(std::string name, float length, bool loop, float degrees) {
    return MakeClip(std::move(name), length, loop,
                    {{"Hips", {Turn(0.0f, {0, 0, 0}), Turn(length, {0, degrees, 0})}, {}}});
}

// The fifteen bones of a humanoid character, parents before children.
inline const std::vector<std::string>& HumanoidBones() {
    static const std::vector<std::string> bones = [] {
        std::vector<std::string> paths{"Hips", "Hips/Spine", "Hips/Spine/Chest"};
        for (const char* side : {"L", "R"}) {
            const std::string arm = std::string{"Hips/Spine/Chest/Arm."} + side;
            paths.insert(paths.end(), {arm, arm + "/Forearm", arm + "/Forearm/Hand"});
            const std::string leg = std::string{"Hips/Thigh."} + side;
            paths.insert(paths.end(), {leg, leg + "/Shin", leg + "/Shin/Foot"});
        }
        return paths;
    }();
    return bones;
}

// A clip of the humanoid keyed 30 times a second, as exported clips are: every bone
// swings about its own axis, the hips bob and travel forward. `phase` tells clips apart.
inline Platform::ClipPtr HumanoidClip(std::string name, float length, bool loop, float phase) {
    std::vector<Platform::BoneTrack> tracks;
    const int keys = static_cast<int>(length * 30.0f) + 1;
    for (std::size_t b = 0; b < HumanoidBones().size(); ++b) {
        Platform::BoneTrack track{HumanoidBones()[b], {}, {}};
        for (int k = 0; k < keys; ++k) {
            const float time = length * static_cast<float>(k) / static_cast<float>(keys - 1);
            const float swing =
                30.0f * std::sin(6.2831853f * time / length + phase + static_cast<float>(b));
            track.rotations.push_back(Turn(time, {swing, 0.5f * swing, 0.0f}));
            if (b == 0) {
                track.positions.push_back(
                    {time, Platform::Vec3{0.0f, 1.0f + 0.02f * swing / 30.0f, time}});
            }
        }
        tracks.push_back(std::move(track));
    }
    return MakeClip(std::move(name), length, loop, std::move(tracks));
}

struct CharacterSetup {
    std::vector<Platform::ClipPtr> clips;
    std::string defaultState = {};
    bool applyRootMotion = false;
};

// A character whose root carries an Animator with these clips, and every bone they name.
inline std::shared_ptr<const Platform::ObjectTemplate> MakeCharacter(const CharacterSetup& setup) {
    Platform::TemplateNode root{.name = "Character"};
    std::vector<Platform::FieldValue> clips;
    for (const Platform::ClipPtr& clip : setup.clips) {
        clips.push_back({clip});
        for (const Platform::BoneTrack& track : clip->Tracks()) {
            AddPath(root, track.path);
        }
    }
    root.components.push_back(Recipe("Animator", {{"_clips", {std::move(clips)}},
                                                  {"_defaultState", {setup.defaultState}},
                                                  {"_applyRootMotion", {setup.applyRootMotion}}}));
    return std::make_shared<const Platform::ObjectTemplate>("Character", std::move(root));
}

}  // namespace Testing
