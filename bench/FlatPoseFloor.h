#pragma once

// The floor the animation benchmarks measure against: a clip's keys sampled and blended
// from a captured pose into a flat array of poses, with the animator's time keeping and
// no scene, transforms or bindings.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipBinding.h"
#include "platform/maths/Maths.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace Bench {

inline void SampleIntoFlatPoses(benchmark::State& state, const Platform::AnimationClip& clip,
                                std::size_t characters, float frameSeconds, float fadeSeconds) {
    const std::size_t bones = clip.Tracks().size();
    std::vector<Platform::BonePose> from(bones * characters);
    std::vector<Platform::BonePose> poses(bones * characters);
    std::vector<double> times(characters, 0.0);
    for (auto _ : state) {
        for (std::size_t c = 0; c < characters; ++c) {
            times[c] += static_cast<double>(frameSeconds);
            const float clipTime = clip.ClipTime(times[c]);
            const auto weight = static_cast<float>(times[c] / static_cast<double>(fadeSeconds));
            for (std::size_t b = 0; b < bones; ++b) {
                const Platform::BoneTrack& track = clip.Tracks()[b];
                const Platform::BonePose& start = from[c * bones + b];
                Platform::BonePose& pose = poses[c * bones + b];
                pose.rotation = Platform::Nlerp(start.rotation, track.RotationAt(clipTime), weight);
                if (track.HasPositions()) {
                    pose.position =
                        start.position + (track.PositionAt(clipTime) - start.position) * weight;
                }
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(poses.front().rotation);
}

}  // namespace Bench
