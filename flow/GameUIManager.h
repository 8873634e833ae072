#pragma once

#include "platform/effects/ParticleSystem.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace Skyhoist {

class Waypoint;

// The game's four screens: the start menu, the in-game counter, the completed
// menu and the failed menu. Sits in the scene beside the level loop and lives
// from level to level: the start menu shows once, at creation, and the menu
// buttons lead straight back into play. Exactly one screen is on after every
// switch.
class GameUIManager : public Platform::Component {
public:
    static void DeclareFields(Platform::FieldDeclarations<GameUIManager>& fields);

    // The scale the completed text opens from: squashed to `squashedY` high, as
    // wide and deep as keeps the origin's volume. What the formula cannot take
    // (a width of 0, a squashed height of 0 or less, a volume whose sign the
    // squash would flip) comes back as the origin, never as NaN.
    static Platform::Vec3 CalculateSquashedScale(Platform::Vec3 originScale,
                                                 float squashedY = 0.25f);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitializeGameUI();
    void InitializeInGameUI();
    void InitializeNextLevelButton();
    void InitializeRetryButton();
    template <auto Call>
    void InitializeButton(Platform::UIButton* button);

    void HideAllUI();
    void ShowStartMenu();
    void ShowInGameUI();
    void ShowCompletedMenu();
    void ShowFailedMenu();

    Platform::Routine Hint();
    Platform::Routine RemindMoveForward();

    void OnNextLevelClick();
    void OnRetryClick();

    void OnGameComplete();
    void OnGameFail();
    void OnSquadMemberAmountUpdate(int squadMemberAmount);
    void OnWaypointClear(Waypoint& waypoint);

    void RegisterEvents();
    void UnregisterEvents();

    Platform::Ref<Platform::SceneObject> _startPanel;
    Platform::Ref<Platform::UIButton> _startButton;
    Platform::Ref<Platform::SceneObject> _inGameUI;
    Platform::Ref<Platform::UIText> _squadMemberAmountText;
    Platform::Ref<Platform::SceneObject> _moveForwardReminder;
    Platform::Ref<Platform::SceneObject> _completedPanel;
    Platform::Ref<Platform::UIImage> _completeMenuBackgroundImage;
    Platform::Ref<Platform::RectTransform> _completedTextParent;
    Platform::Ref<Platform::UIButton> _nextLevelButton;
    Platform::Ref<Platform::ParticleSystem> _completedConfettiEffect;
    Platform::Ref<Platform::SceneObject> _failedPanel;
    Platform::Ref<Platform::UIImage> _failedMenuBackgroundImage;
    Platform::Ref<Platform::RectTransform> _failedTextParent;
    Platform::Ref<Platform::UIButton> _retryButton;
    Platform::RoutineHandle _startHintRoutine;
};

}  // namespace Skyhoist
