#pragma once

#include "enemies/FormationBase.h"

namespace Skyhoist {

// Rows and columns of spawn points, optionally with every odd row shifted sideways, optionally
// reduced to the four corners. The box spans -size / 2 to size / 2 - 1 on each axis. Points come
// column by column, front to back within a column.
class FormationBox final : public FormationBase {
public:
    // Sizes the box for the amount from the width-to-depth ratio. It may hold fewer positions than
    // asked for (10 gives 3 x 3), never more.
    void InitializeFormation(int formationTotalAmount);

    // A box never sized takes its column and row counts from the ratios, and keeps them.
    FormationPoints EvaluatePoints() override;

    // The authored fields, in declaration order, for the spawner's field list.
    template <class Fields>
    static void DeclareFields(Fields& fields) {
        DeclareSharedFields<FormationBox>(fields);
        fields.Add("_unitWidthRatio", &FormationBox::_unitWidthRatio).Range(0.0f, 10.0f);
        fields.Add("_unitDepthRatio", &FormationBox::_unitDepthRatio).Range(0.0f, 10.0f);
        fields.Add("_hollow", &FormationBox::_hollow);
        fields.Add("_offset", &FormationBox::_offset).Range(0.0f, 10.0f);
    }

protected:
    bool NextPoint(FormationCursor& cursor, Platform::Vec3& point) const override;

private:
    static constexpr int _NOT_SIZED = -1;

    // Only the corners: both coordinates on an edge, not just one.
    bool IsOnOuterEdges(int x, int z) const;
    Platform::Vec3 PositionAt(int x, int z) const;

    float _unitWidthRatio = 5.0f;
    float _unitDepthRatio = 5.0f;
    bool _hollow = false;
    float _offset = 0.0f;
    int _unitWidth = _NOT_SIZED;
    int _unitDepth = _NOT_SIZED;
};

}  // namespace Skyhoist
