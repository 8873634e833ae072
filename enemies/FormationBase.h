#pragma once

#include "platform/maths/Maths.h"

#include <cstddef>
#include <iterator>

namespace Skyhoist {

class FormationBase;

// How far a walk over a formation has got: its outer and inner loop counters, and what the
// outer loop has added up so far.
struct FormationCursor {
    int outer = 0;
    int inner = 0;
    float outerOffset = 0.0f;
};

// A formation's points, produced one at a time as they are asked for; nothing is stored or
// allocated. Every begin() starts a fresh walk, which reads the formation's fields as it goes,
// so the formation must outlive the walk and keep its fields until the walk is done.
class FormationPoints {
public:
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = Platform::Vec3;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const FormationBase& formation);

        const Platform::Vec3& operator*() const { return _point; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return _formation == nullptr; }

    private:
        const FormationBase* _formation = nullptr;
        FormationCursor _cursor;
        Platform::Vec3 _point{};
    };

    explicit FormationPoints(const FormationBase& formation) : _formation(&formation) {}

    Iterator begin() const { return Iterator{*_formation}; }
    std::default_sentinel_t end() const { return {}; }

private:
    const FormationBase* _formation;
};

// A layout of spawn points around the origin on the ground plane. The unit spawner authors a
// formation as a record of its own; every finished point is shifted by noise and then scaled by
// the spread.
class FormationBase {
public:
    virtual ~FormationBase() = default;

    virtual FormationPoints EvaluatePoints() = 0;

    // The same noise value goes to x and z, none to y; it is sampled at the position's x and z
    // scaled by _noise, so a scale of 0 shifts every point alike.
    Platform::Vec3 GetNoise(Platform::Vec3 position) const;

protected:
    FormationBase() = default;
    FormationBase(const FormationBase&) = default;
    FormationBase& operator=(const FormationBase&) = default;

    // Noise, then spread: the last two steps of every point.
    Platform::Vec3 FinishPoint(Platform::Vec3 position) const;

    // Writes the point under the cursor and moves the cursor past it; false once the walk has
    // no points left.
    virtual bool NextPoint(FormationCursor& cursor, Platform::Vec3& point) const = 0;

    // The shared fields, for a formation's own field list: names, then editor ranges.
    template <class Owner, class Fields>
    static void DeclareSharedFields(Fields& fields) {
        fields.Add("_noise", static_cast<float Owner::*>(&FormationBase::_noise)).Range(0.0f, 1.0f);
        fields.Add("_spread", static_cast<float Owner::*>(&FormationBase::_spread))
            .Range(0.0f, 10.0f);
    }

private:
    friend class FormationPoints::Iterator;

    float _noise = 0.0f;
    float _spread = 1.0f;
};

}  // namespace Skyhoist
