#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/fields/FieldValue.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <vector>

namespace Skyhoist {

// Owns the level list and the order of play: the first pass in list order, then
// shuffled passes over every level but the skipped one. Places one copy of the
// current level under the level parent, and turns menu, debug and game news
// into gameStart, gameComplete and gameFail. No per-frame work.
class GameLoopManager : public Platform::Component {
public:
    static void DeclareFields(Platform::FieldDeclarations<GameLoopManager>& fields);

    // The copy of the level being played, for tools that report on play; null
    // before the first level is placed or with none to place.
    const Platform::SceneObject* CurrentLevel() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr int _NO_LEVEL = -1;

    void InitializeGameScene();
    void InitializeLevelIndex(int skipIndex = -1);
    void LoadLevel();
    void ClearPreviousLevel();
    int GetShuffleIndex() const;
    const Platform::ObjectTemplate* FindLevelTemplate(int levelIndex) const;

    void OnStartLevel();
    void OnStartNextLevel();
    void OnRestartLevel();
    void GameComplete();
    void GameFail();

    void RegisterEvents();
    void UnregisterEvents();

    std::vector<Platform::TemplatePtr> _levelList;
    Platform::Ref<Platform::Transform> _levelParentTransform;
    int _skipIndex = -1;
    // The level is already in the scene; the loop builds no order and loads nothing.
    bool _isPrototyping = true;

    bool _isClearedAll = false;
    int _indexCounter = 0;
    std::vector<int> _shuffleLevelIndexList;
};

}  // namespace Skyhoist
