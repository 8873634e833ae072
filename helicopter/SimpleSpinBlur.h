#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Skyhoist {

// Motion blur for a fast-spinning part such as a rotor. It remembers the part's
// world rotation over the last `shutterSpeed` frames; while the part turns fast
// enough it draws `Samples` + 1 copies of its mesh for the frame, spread evenly
// from the oldest remembered rotation to the current one, all in one translucent
// material whose alpha it sets. Turning slowly, it draws nothing and makes the
// material opaque again. The part's object must carry a MeshFilter.
class SimpleSpinBlur : public Platform::Component {
public:
    // Settings a level designer rarely touches. All off or 0 unless authored.
    struct AdvancedSettings {
        // Copied into the material's instancing switch on the first frame, so
        // the window may draw the copies as one batch.
        bool enableGPUInstancing = false;
        // The sub-mesh of the part's mesh that the copies draw.
        int subMaterialIndex = 0;
        // Copies at scale 1 rather than at the object's local scale.
        bool unitLocalScale = false;
        // Degrees per frame, averaged over the history, below which nothing is drawn.
        float AngularVelocityCutoff = 0.0f;

        template <class Fields>
        static void DeclareFields(Fields& fields) {
            fields.Add("enableGPUInstancing", &AdvancedSettings::enableGPUInstancing);
            fields.Add("subMaterialIndex", &AdvancedSettings::subMaterialIndex)
                .Range(0.0f, static_cast<float>(MaxSubMeshIndex));
            fields.Add("unitLocalScale", &AdvancedSettings::unitLocalScale);
            fields.Add("AngularVelocityCutoff", &AdvancedSettings::AngularVelocityCutoff)
                .Range(0.0f, 180.0f);
        }
    };

    // Two seconds of history at 60 frames a second is already a smear.
    static constexpr int MaxShutterSpeed = 120;
    static constexpr int MaxSamples = 64;
    static constexpr int MaxSubMeshIndex = 1000;

    // Frames of rotation history; code that lowers it sees the history shrink
    // by at most two a frame. Values below 1 count as 1.
    int shutterSpeed = 4;
    // Copies drawn a frame, less one. Values below 1 count as 1.
    int Samples = 8;
    // Shared with any other user of the same file, who sees the same alpha.
    Platform::MaterialPtr SSB_Material;
    // Added to the copies' base alpha of 2 / Samples.
    float alphaOffset = 0.0f;
    AdvancedSettings advancedSettings;

    static void DeclareFields(Platform::FieldDeclarations<SimpleSpinBlur>& fields);

protected:
    void OnFirstFrame() override;
    // The helicopter turns its rotors in its own update. It sits on the
    // template's root, is enabled before the rotors' blurs and so runs first: the
    // history ends with this frame's rotation. Run the other way round, the
    // copies would trail by one frame, which nobody could see.
    void OnUpdate() override;

private:
    void RecordRotation(Platform::Quat rotation);
    // Degrees between the oldest remembered rotation and `current`; a rotation
    // and its negation are the same orientation and give 0.
    float AngleFromOldest(Platform::Quat current) const;
    void DrawCopies(Platform::Quat current);
    void SetAlpha(float alpha);
    int EffectiveShutterSpeed() const;
    int EffectiveSamples() const;

    // The mesh filter's own copy of its mesh, taken on the first frame.
    Platform::MeshPtr SSB_Mesh;
    // World rotations of the last frames, oldest first. Never longer than the
    // largest shutterSpeed seen, so a steady frame allocates nothing.
    std::vector<Platform::Quat> rotationQueue;
};

}  // namespace Skyhoist
