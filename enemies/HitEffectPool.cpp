/*
 * Moves one effect of the pool to the hit and restarts it, then advances the caller's index.
 */
#include "enemies/HitEffectPool.h"

#include "platform/scene/SceneObject.h"

namespace Skyhoist {

void PlayPooledHitEffect(const std::vector<Platform::Ref<Platform::ParticleSystem>>& pool,
                         int& next, Platform::Vec3 hitPoint) {
    if (pool.empty()) {
        return;
    }
    const auto index = static_cast<std::size_t>(next) % pool.size();
    if (Platform::ParticleSystem* effect = pool[index].Get()) {
        effect->GetTransform().SetPosition(hitPoint);
        effect->GetSceneObject().SetActive(true);
        effect->Stop();
        effect->Play();
    }
    // Moves on even when the slot's effect is gone, so a lost one cannot block the pool.
    next = static_cast<int>((index + 1) % pool.size());
}

}  // namespace Skyhoist
