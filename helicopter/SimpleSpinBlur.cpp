/*
 * Draws a spinning part's recent turn as a fan of mesh copies, one batch each frame. OnFirstFrame
 * fetches the mesh and prepares the material; from then on OnUpdate records the current rotation,
 * measures the angle back to the oldest one and either draws the copies or restores full alpha.
 * The rotation history links these steps: its front is both the start of the measured angle and
 * the first copy drawn, so recording has to come first.
 */
#include "helicopter/SimpleSpinBlur.h"

#include "platform/diagnostics/DebugLog.h"
#include "platform/render/FrameDraws.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace Skyhoist {

namespace {

// Closer to 1 than this, two rotations are taken as one.
constexpr float SameRotationDot = 1.0f - 1e-6f;
constexpr float DegreesPerRadian = 57.29578f;
// Entries dropped from the history a frame at most, so a lowered shutter
// speed shortens the blur over a few frames rather than at once.
constexpr int MaxDropsPerFrame = 2;

}  // namespace

SKYHOIST_REGISTER_COMPONENT(SimpleSpinBlur, "SimpleSpinBlur");

void SimpleSpinBlur::DeclareFields(Platform::FieldDeclarations<SimpleSpinBlur>& fields) {
    fields.Add("shutterSpeed", &SimpleSpinBlur::shutterSpeed)
        .Range(1.0f, static_cast<float>(MaxShutterSpeed));
    fields.Add("Samples", &SimpleSpinBlur::Samples).Range(1.0f, static_cast<float>(MaxSamples));
    fields.Add("SSB_Material", &SimpleSpinBlur::SSB_Material).Required();
    fields.Add("alphaOffset", &SimpleSpinBlur::alphaOffset).Range(-2.0f, 2.0f);
    fields.AddRecord("advancedSettings", &SimpleSpinBlur::advancedSettings, "AdvancedSettings");
}

void SimpleSpinBlur::OnFirstFrame() {
    const std::string where = "SimpleSpinBlur '" + GetTransform().GetPath() + "': ";
    if (auto* filter = GetSceneObject().GetComponent<Platform::MeshFilter>()) {
        filter->GetMesh();  // the filter's own copy, which SharedMesh hands out from now on
        SSB_Mesh = filter->SharedMesh();
        if (!SSB_Mesh->GetSubMesh(advancedSettings.subMaterialIndex)) {
            Platform::DebugLog::Write(where + "the mesh has no sub-mesh " +
                                      std::to_string(advancedSettings.subMaterialIndex) +
                                      "; no copies will show");
        }
    } else {
        Platform::DebugLog::Write(where + "no MeshFilter on the object; nothing to blur");
    }
    if (SSB_Material) {
        SSB_Material->SetInstancingEnabled(advancedSettings.enableGPUInstancing);
    }
    // RecordRotation drops before it pushes, so the history outgrows this reserve only if
    // shutterSpeed is raised later.
    rotationQueue.reserve(static_cast<std::size_t>(EffectiveShutterSpeed()));
}

void SimpleSpinBlur::OnUpdate() {
    const Platform::Quat current = GetTransform().GetRotation();
    // Runs even without a mesh or material, and before front() is read below: the push guarantees
    // at least one entry.
    RecordRotation(current);
    if (!SSB_Mesh || !SSB_Material) {
        return;
    }
    const float degreesPerFrame =
        AngleFromOldest(current) / static_cast<float>(EffectiveShutterSpeed());
    // A cutoff of 0 lets even a part at rest through, since the angle is never negative.
    if (degreesPerFrame >= advancedSettings.AngularVelocityCutoff) {
        DrawCopies(current);
        // One alpha for every copy, read by the window after the frame.
        SetAlpha(std::abs(alphaOffset + 2.0f / static_cast<float>(EffectiveSamples())));
    } else if (SSB_Material->GetColor().a < 1.0f) {
        SetAlpha(1.0f);
    }
}

void SimpleSpinBlur::RecordRotation(Platform::Quat rotation) {
    const auto limit = static_cast<std::size_t>(EffectiveShutterSpeed());
    // At a steady limit of 4, one entry goes and one comes. After a cut from 10 to 4, two go and
    // one comes, leaving 9 this frame and 8 the next.
    for (int drop = 0; drop < MaxDropsPerFrame && rotationQueue.size() >= limit; ++drop) {
        rotationQueue.erase(rotationQueue.begin());
    }
    rotationQueue.push_back(rotation);
}

float SimpleSpinBlur::AngleFromOldest(Platform::Quat current) const {
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the doubling below: 90 degrees apart gives 0.7071, whose arc cosine is 45 degrees.
    const float d = glm::dot(current, rotationQueue.front());
    if (d > SameRotationDot) {
        return 0.0f;
    }
    // Rounding can push the magnitude just above 1, where acos would return NaN.
    return 2.0f * std::acos(std::min(std::abs(d), 1.0f)) * DegreesPerRadian;
}

void SimpleSpinBlur::DrawCopies(Platform::Quat current) {
    const Platform::Transform& transform = GetTransform();
    const Platform::Vec3 position = transform.GetPosition();
    const Platform::Vec3 scale =
        advancedSettings.unitLocalScale ? Platform::Vec3{1.0f} : transform.GetLocalScale();
    const Platform::Quat oldest = rotationQueue.front();
    const int samples = EffectiveSamples();
    Platform::FrameDraws& draws = Platform::FrameDraws::Of(GetScene());
    // Both ends are included: 8 samples step t by 0.125 from 0 to 1 and draw 9 copies.
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const Platform::Quat rotation = Platform::Nlerp(oldest, current, t);
        draws.DrawMesh(SSB_Mesh, Platform::TRS(position, rotation, scale), SSB_Material,
                       advancedSettings.subMaterialIndex);
    }
}

void SimpleSpinBlur::SetAlpha(float alpha) {
    Platform::Color color = SSB_Material->GetColor();
    color.a = alpha;
    SSB_Material->SetColor(color);
}

// Both limits are divisors, so these two getters keep them at 1 or more whatever code has
// assigned; neither applies an upper bound.
int SimpleSpinBlur::EffectiveShutterSpeed() const { return std::max(shutterSpeed, 1); }

int SimpleSpinBlur::EffectiveSamples() const { return std::max(Samples, 1); }

}  // namespace Skyhoist
