#pragma once

#include "enemies/FormationBase.h"

namespace Skyhoist {

// Spawn points on rings around the origin, ring by ring, each ring starting on the +x axis.
// A radius growth per point turns a ring into a spiral; odd rings can be turned by an angle so
// that their points sit between those of the even rings.
class FormationRadial final : public FormationBase {
public:
    void InitializeFormation(int formationTotalAmount) { _amount = formationTotalAmount; }

    // Every ring gets _amount / _rings points, so the remainder is left out.
    FormationPoints EvaluatePoints() override { return FormationPoints{*this}; }

    // The authored fields, in declaration order, for the spawner's field list.
    template <class Fields>
    static void DeclareFields(Fields& fields) {
        DeclareSharedFields<FormationRadial>(fields);
        fields.Add("_amount", &FormationRadial::_amount).Range(3.0f, 100.0f);
        fields.Add("_radius", &FormationRadial::_radius).Range(0.5f, 20.0f);
        fields.Add("_radiusGrowthMultiplier", &FormationRadial::_radiusGrowthMultiplier)
            .Range(0.0f, 10.0f);
        fields.Add("_rotations", &FormationRadial::_rotations).Range(1.0f, 10.0f);
        fields.Add("_rings", &FormationRadial::_rings).Range(1.0f, 10.0f);
        fields.Add("_ringDepthOffset", &FormationRadial::_ringDepthOffset).Range(0.0f, 10.0f);
        fields.Add("_ringWidthOffset", &FormationRadial::_ringWidthOffset).Range(0.0f, 10.0f);
    }

protected:
    bool NextPoint(FormationCursor& cursor, Platform::Vec3& point) const override;

private:
    Platform::Vec3 PositionAt(int ring, int step, float ringOffset, int amountPerRing) const;

    int _amount = 10;
    float _radius = 1.0f;
    float _radiusGrowthMultiplier = 0.0f;
    float _rotations = 1.0f;
    int _rings = 1;
    float _ringDepthOffset = 1.0f;
    float _ringWidthOffset = 0.0f;
};

}  // namespace Skyhoist
