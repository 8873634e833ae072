/*
 * Lets gtest assertions compare vectors and rotations within a tolerance, with the measured values
 * in the message when a check fails.
 */
#pragma once

#include "platform/maths/Maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Testing {

inline ::testing::AssertionResult VecNear(Platform::Vec3 actual, Platform::Vec3 expected,
                                          float tolerance = 1e-4f) {
    // A NaN in either vector makes this comparison false, so it ends in failure.
    if (glm::length(actual - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
           << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// q and -q are the same rotation, so compare them by |dot|, not by Angle().
inline ::testing::AssertionResult SameRotation(Platform::Quat actual, Platform::Quat expected,
                                               float tolerance = 1e-5f) {
    const float dot = std::abs(glm::dot(actual, expected));
    // For unit quaternions |dot| is the cosine of half the angle between them, so the default 1e-5
    // lets through about half a degree.
    if (dot >= 1.0f - tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "|dot| of the rotations is " << dot;
}

}  // namespace Testing
