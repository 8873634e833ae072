// The animation pose step of a crowd: 50 characters of 15 bones, each cross-fading
// between two clips keyed 30 times a second, against the same sampling written into a flat
// array of poses with no scene. Rigs, IK and the ragdoll mapper join the crowd as further
// stages of Crowd::Step, each measured against the floor.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipBinding.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::BonePose;
using Platform::BoneTrack;
using Platform::ClipPtr;

constexpr int Characters = 50;
constexpr float FrameSeconds = 1.0f / 60.0f;
// So long that the fade is still running however long the benchmark runs.
constexpr float EndlessFade = 1.0e6f;

std::vector<std::string> BonePaths() {
    std::vector<std::string> paths{"Hips", "Hips/Spine", "Hips/Spine/Chest"};
    for (const char* side : {"L", "R"}) {
        const std::string arm = std::string{"Hips/Spine/Chest/Arm."} + side;
        paths.insert(paths.end(), {arm, arm + "/Forearm", arm + "/Forearm/Hand"});
        const std::string leg = std::string{"Hips/Thigh."} + side;
        paths.insert(paths.end(), {leg, leg + "/Shin", leg + "/Shin/Foot"});
    }
    return paths;
}

// Every bone swings; the hips also bob and travel forward.
ClipPtr MakeClip(const std::string& name, float length, float phase) {
    std::vector<BoneTrack> tracks;
    const int keys = static_cast<int>(length * 30.0f) + 1;
    const std::vector<std::string> paths = BonePaths();
    for (std::size_t b = 0; b < paths.size(); ++b) {
        BoneTrack track{paths[b], {}, {}};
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

Platform::TemplateNode& AddPath(Platform::TemplateNode& root, const std::string& path) {
    Platform::TemplateNode* at = &root;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        auto child = std::find_if(at->children.begin(), at->children.end(),
                                  [&name](const auto& c) { return c.name == name; });
        if (child == at->children.end()) {
            at->children.push_back({.name = name});
            child = at->children.end() - 1;
        }
        at = &*child;
        from = slash + 1;
    }
    return *at;
}

std::shared_ptr<const Platform::ObjectTemplate> MakeCharacter(const std::vector<ClipPtr>& clips) {
    const Platform::ComponentType& animator =
        *Platform::ComponentRegistry::Instance().Find("Animator");
    std::vector<Platform::FieldValue> list;
    for (const ClipPtr& clip : clips) {
        list.push_back({clip});
    }
    Platform::TemplateNode root{.name = "Character"};
    root.components.push_back({&animator, {{animator.FindField("_clips"), {std::move(list)}}}});
    for (const std::string& path : BonePaths()) {
        AddPath(root, path);
    }
    return std::make_shared<const Platform::ObjectTemplate>("Character", std::move(root));
}

// A scene of characters, each in the middle of a cross-fade from Idle into Walk.
struct Crowd {
    Platform::Engine engine;
    Platform::Scene& scene = engine.GetScene();
    std::vector<ClipPtr> clips{MakeClip("Idle", 2.0f, 0.0f), MakeClip("Walk", 1.0f, 1.0f)};

    Crowd() {
        const auto character = MakeCharacter(clips);
        for (int i = 0; i < Characters; ++i) {
            scene.Instantiate(*character, Platform::Vec3{static_cast<float>(i), 0, 0},
                              Platform::Quat{1, 0, 0, 0});
        }
        engine.RunFrame(FrameSeconds);
        for (int i = 0; i < Characters; ++i) {
            scene.Roots()[static_cast<std::size_t>(i)]
                ->GetSceneObject()
                .GetComponent<Platform::Animator>()
                ->CrossFade("Walk", EndlessFade);
        }
        engine.RunFrame(FrameSeconds);
    }

    // The per-frame work measured: the pose step, so far.
    void Step() { scene.RunPoseStep(); }
};

void BM_CrowdPoseStep(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        crowd.Step();
    }
    benchmark::DoNotOptimize(crowd.scene.Roots().front()->Find("Hips")->GetLocalRotation());
    state.counters["per_character"] = benchmark::Counter(
        Characters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdPoseStep)->Repetitions(9)->ReportAggregatesOnly(true);

// The floor: the same keys of the same clip sampled and blended into an array of poses,
// with the same time keeping, and no scene, transforms or bindings.
void BM_FlatPoseSampling(benchmark::State& state) {
    const ClipPtr walk = MakeClip("Walk", 1.0f, 1.0f);
    const std::size_t bones = walk->Tracks().size();
    std::vector<BonePose> from(bones * Characters);
    std::vector<BonePose> poses(bones * Characters);
    std::vector<double> times(Characters, 0.0);
    for (auto _ : state) {
        for (std::size_t c = 0; c < Characters; ++c) {
            times[c] += static_cast<double>(FrameSeconds);
            const float clipTime = walk->ClipTime(times[c]);
            const auto weight = static_cast<float>(times[c] / static_cast<double>(EndlessFade));
            for (std::size_t b = 0; b < bones; ++b) {
                const BoneTrack& track = walk->Tracks()[b];
                const BonePose& start = from[c * bones + b];
                BonePose& pose = poses[c * bones + b];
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
    state.counters["per_character"] = benchmark::Counter(
        Characters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlatPoseSampling)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
