/*
 * Decides which level is in the scene and swaps it when the player moves on or retries. Creation
 * builds the play order and places the first level; after that, button events lead to LoadLevel,
 * which empties the level parent before placing a new copy. One counter serves two purposes:
 * during the first pass it is the level index itself, and afterwards it is a place in the shuffled
 * index list. Completion and failure only raise events here; the level stays until a button event
 * replaces it.
 */
#include "flow/GameLoopManager.h"

#include "core/ComponentExtensions.h"
#include "core/EventCollection.h"
#include "core/ListExtensions.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <string>

SKYHOIST_REGISTER_COMPONENT(Skyhoist::GameLoopManager, "GameLoopManager");

namespace Skyhoist {
namespace {

constexpr int TargetFrameRate = 60;
constexpr int QualityLevel = 3;

// Shared wording for the load failures that concern one known level index; the failure to find a
// place in the shuffled order is logged separately.
void LogSkippedLevel(const char* reason, int levelIndex) {
    Platform::DebugLog::Write(std::string{"GameLoopManager: "} + reason + ", level " +
                              std::to_string(levelIndex) + " not loaded");
}

}  // namespace

void GameLoopManager::DeclareFields(Platform::FieldDeclarations<GameLoopManager>& fields) {
    fields.Add("_levelList", &GameLoopManager::_levelList);
    fields.Add("_levelParentTransform", &GameLoopManager::_levelParentTransform).Required();
    fields.Add("_skipIndex", &GameLoopManager::_skipIndex);
    fields.Add("_isPrototyping", &GameLoopManager::_isPrototyping);
}

// Takes the last child, so if several objects sit under the parent, the latest in child order
// counts as the level.
const Platform::SceneObject* GameLoopManager::CurrentLevel() const {
    const Platform::Transform* parent = _levelParentTransform.Get();
    if (!parent || parent->ChildCount() == 0) {
        return nullptr;
    }
    return &parent->GetChild(parent->ChildCount() - 1).GetSceneObject();
}

void GameLoopManager::OnCreate() { InitializeGameScene(); }

void GameLoopManager::OnEnable() { RegisterEvents(); }

void GameLoopManager::OnDisable() { UnregisterEvents(); }

void GameLoopManager::InitializeGameScene() {
    Platform::Engine& engine = GetScene().GetEngine();
    engine.SetTargetFrameRate(TargetFrameRate);
    engine.SetQualityLevel(QualityLevel, true);
    // The order must exist before LoadLevel reads the counter.
    InitializeLevelIndex(_skipIndex);
    LoadLevel();
}

// Resets play to the start of the first pass. The skipped index is left out of the shuffled list
// only: with four levels and a skip index of 0 the list becomes 1, 2, 3, while the first pass
// still plays level 0. A skip index of -1 matches no level, so nothing is left out.
void GameLoopManager::InitializeLevelIndex(int skipIndex) {
    if (_isPrototyping) {
        return;
    }
    _indexCounter = 0;
    _isClearedAll = false;
    _shuffleLevelIndexList = {};
    const int levelCount = static_cast<int>(_levelList.size());
    for (int i = 0; i < levelCount; ++i) {
        if (i != skipIndex) {
            _shuffleLevelIndexList.push_back(i);
        }
    }
}

void GameLoopManager::LoadLevel() {
    if (_isPrototyping) {
        return;
    }
    // Clearing comes before the checks below, so when one of them fails the old level is gone and
    // no new one takes its place.
    ClearPreviousLevel();
    if (_levelList.empty()) {
        return;
    }
    // Counter 2 means level 2 in the first pass; later, with a shuffled list of 3, 1, 2, it means
    // level 2 only because that value stands third.
    const int levelIndex = _isClearedAll ? GetShuffleIndex() : _indexCounter;
    if (levelIndex == _NO_LEVEL) {
        return;
    }
    const Platform::ObjectTemplate* level = FindLevelTemplate(levelIndex);
    if (!level) {
        // FindLevelTemplate has already logged the reason.
        return;
    }
    Platform::Transform* parent = _levelParentTransform.Get();
    if (!parent) {
        LogSkippedLevel("no level parent", levelIndex);
        return;
    }
    GetScene().Instantiate(*level, *parent);
}

void GameLoopManager::ClearPreviousLevel() {
    Platform::Transform* parent = _levelParentTransform.Get();
    if (parent && parent->ChildCount() > 0) {
        ComponentExtensions::DestroyChildren(*parent);
    }
}

int GameLoopManager::GetShuffleIndex() const {
    const int count = static_cast<int>(_shuffleLevelIndexList.size());
    // An empty list, as when the only level is the skipped one, fails this check even at counter
    // 0.
    if (_indexCounter < 0 || _indexCounter >= count) {
        Platform::DebugLog::Write("GameLoopManager: the shuffled order has no place " +
                                  std::to_string(_indexCounter) + ", no level loaded");
        return _NO_LEVEL;
    }
    return _shuffleLevelIndexList[static_cast<std::size_t>(_indexCounter)];
}

// The template at that index, or null with a log line when there is none.
const Platform::ObjectTemplate* GameLoopManager::FindLevelTemplate(int levelIndex) const {
    // Tells a bad index apart from an entry that holds no template, so the log shows which of the
    // two stopped the load.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(_levelList.size())) {
        LogSkippedLevel("index outside the level list", levelIndex);
        return nullptr;
    }
    const Platform::ObjectTemplate* level = _levelList[static_cast<std::size_t>(levelIndex)].get();
    if (!level) {
        LogSkippedLevel("empty entry in the level list", levelIndex);
    }
    return level;
}

// Loads nothing: the level was already placed at creation.
void GameLoopManager::OnStartLevel() { EventCollection::gameStart.Invoke(); }

void GameLoopManager::OnStartNextLevel() {
    const int next = _indexCounter + 1;
    _indexCounter = next;
    // Measured before the flag changes, so the end of a pass is judged by the list that pass ran
    // on. With five levels and one skipped, the first pass is five long and later ones four.
    const std::size_t passLength =
        _isClearedAll ? _shuffleLevelIndexList.size() : _levelList.size();
    // With three levels, moving on from counter 2 gives 3, which ends the pass: the list is
    // shuffled and the counter returns to 0. Each later pass ends the same way, with a new
    // shuffle.
    if (next >= static_cast<int>(passLength)) {
        _isClearedAll = true;
        ListExtensions::ShuffleList(_shuffleLevelIndexList);
        _indexCounter = 0;
    }
    LoadLevel();
    // Raised whether or not a level was placed, which also lets play start in prototyping mode,
    // where LoadLevel returns at once.
    EventCollection::gameStart.Invoke();
}

void GameLoopManager::OnRestartLevel() {
    // The counter and the order are untouched, so the same level is placed again.
    LoadLevel();
    EventCollection::gameStart.Invoke();
}

void GameLoopManager::GameComplete() { EventCollection::gameComplete.Invoke(); }

void GameLoopManager::GameFail() { EventCollection::gameFail.Invoke(); }

void GameLoopManager::RegisterEvents() {
    EventCollection::pressStartButton.AddListener<&GameLoopManager::OnStartLevel>(this);
    EventCollection::pressNextLevelButton.AddListener<&GameLoopManager::OnStartNextLevel>(this);
    EventCollection::pressRetryButton.AddListener<&GameLoopManager::OnRestartLevel>(this);
    // The debug events share the handlers of real play, so they take the same path: this one
    // announces completion, and the next level loads only when its button event arrives.
    EventCollection::debugNextLevel.AddListener<&GameLoopManager::GameComplete>(this);
    EventCollection::debugRetry.AddListener<&GameLoopManager::GameFail>(this);
    EventCollection::waypointsAllClear.AddListener<&GameLoopManager::GameComplete>(this);
    EventCollection::squadMembersAllDefeated.AddListener<&GameLoopManager::GameFail>(this);
}

// Keep this list matched to RegisterEvents, so that disabling removes each listener that enabling
// added.
void GameLoopManager::UnregisterEvents() {
    EventCollection::pressStartButton.RemoveListener<&GameLoopManager::OnStartLevel>(this);
    EventCollection::pressNextLevelButton.RemoveListener<&GameLoopManager::OnStartNextLevel>(this);
    EventCollection::pressRetryButton.RemoveListener<&GameLoopManager::OnRestartLevel>(this);
    EventCollection::debugNextLevel.RemoveListener<&GameLoopManager::GameComplete>(this);
    EventCollection::debugRetry.RemoveListener<&GameLoopManager::GameFail>(this);
    EventCollection::waypointsAllClear.RemoveListener<&GameLoopManager::GameComplete>(this);
    EventCollection::squadMembersAllDefeated.RemoveListener<&GameLoopManager::GameFail>(this);
}

}  // namespace Skyhoist
