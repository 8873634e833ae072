#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/physics/Joint.h"

namespace Platform {

// Keeps the two bodies in the relative pose they had when it took hold.
// `preprocessing` is kept for the data files; the solver has no such pass,
// so it changes nothing.
class FixedJoint : public Joint {
public:
    Kind GetKind() const override { return Kind::Fixed; }
    bool Preprocessing() const { return _preprocessing; }
    void SetPreprocessing(bool preprocessing) { _preprocessing = preprocessing; }
    static void DeclareFields(FieldDeclarations<FixedJoint>& fields);

private:
    bool _preprocessing = true;
};

}  // namespace Platform
