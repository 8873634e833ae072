#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/maths/Maths.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

// A looping clip keyed 30 times a second like an exported one: every bone of `paths`
// swings, the first (the hips) also bobs and travels. For crowds in tests and benchmarks.
inline Platform::ClipPtr SwingClip(const std::string& name, float length, float phase,
                                   const std::vector<std::string>& paths) {
    std::vector<Platform::BoneTrack> tracks;
    const int keys = static_cast<int>(length * 30.0f) + 1;
    for (std::size_t b = 0; b < paths.size(); ++b) {
        Platform::BoneTrack track{paths[b], {}, {}};
        for (int k = 0; k < keys; ++k) {
            const float time = length * static_cast<float>(k) / static_cast<float>(keys - 1);
            const float swing =
                30.0f * std::sin(6.2831853f * time / length + phase + static_cast<float>(b));
            track.rotations.push_back({time, Platform::EulerDegrees({swing, 0.5f * swing, 0})});
            if (b == 0) {
                track.positions.push_back({time, Platform::Vec3{0, 1.0f + 0.001f * swing, time}});
            }
        }
        tracks.push_back(std::move(track));
    }
    return std::make_shared<const Platform::AnimationClip>(name + ".json", name, length, true,
                                                           std::move(tracks));
}

}  // namespace Testing
