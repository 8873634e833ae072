#pragma once

#include "platform/effects/ParticleSystem.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Skyhoist {

// Plays the effect at `next` of a fixed pool of hit effects where a hit landed,
// and moves `next` on to the one after it, round the pool. An effect still
// playing from an earlier hit starts over; an empty pool plays nothing.
void PlayPooledHitEffect(const std::vector<Platform::Ref<Platform::ParticleSystem>>& pool,
                         int& next, Platform::Vec3 hitPoint);

}  // namespace Skyhoist
