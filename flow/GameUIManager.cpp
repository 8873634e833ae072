/*
 * Switches between the game's screens and animates the two end menus. Each switch goes through
 * HideAllUI, which finishes running menu tweens and turns all panels off before one is turned on.
 * Game events open the completed and failed menus; a press anywhere leaves the start menu, and the
 * end menus' buttons are revealed only when the text animation completes. Those buttons restore
 * the in-game screen and reset the counter before raising the event that makes the level loop
 * load. Missing scene references are skipped throughout.
 */
#include "flow/GameUIManager.h"

#include "core/EventCollection.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <charconv>
#include <cmath>
#include <iterator>

SKYHOIST_REGISTER_COMPONENT(Skyhoist::GameUIManager, "GameUIManager");

namespace Skyhoist {
namespace {

using Platform::Ease;
using Platform::TweenOptions;
using Platform::Vec3;

constexpr Vec3 RestScale{1.0f, 1.0f, 1.0f};
// Nearly nothing in width and height but full depth; the failed text grows from here to RestScale.
constexpr Vec3 FailedTextStartScale{0.01f, 0.01f, 1.0f};
constexpr Platform::Color ClearWhite{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float BackgroundAlpha = 0.25f;
constexpr float BackgroundFadeSeconds = 0.5f;
// Longer than the background fade, so the next-level button appears 0.25 s after the background
// has settled; the failed menu's 0.8 s leaves 0.3 s.
constexpr float CompletedTextSeconds = 0.75f;
constexpr float FailedTextSeconds = 0.8f;
constexpr float ReminderShownSeconds = 1.0f;
constexpr float ReminderHiddenSeconds = 0.5f;
constexpr int ReminderBlinks = 3;

void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) {
    if (Platform::SceneObject* target = object.Get()) {
        target->SetActive(active);
    }
}

// For references to a UI element rather than an object: switches the whole object that carries the
// element.
template <class Element>
void SetObjectActive(const Platform::Ref<Element>& element, bool active) {
    if (Element* target = element.Get()) {
        target->GetSceneObject().SetActive(active);
    }
}

}  // namespace

void GameUIManager::DeclareFields(Platform::FieldDeclarations<GameUIManager>& fields) {
    fields.Add("_startPanel", &GameUIManager::_startPanel);
    fields.Add("_startButton", &GameUIManager::_startButton);
    fields.Add("_inGameUI", &GameUIManager::_inGameUI);
    fields.Add("_squadMemberAmountText", &GameUIManager::_squadMemberAmountText).Required();
    fields.Add("_moveForwardReminder", &GameUIManager::_moveForwardReminder).Required();
    fields.Add("_completedPanel", &GameUIManager::_completedPanel);
    fields.Add("_completeMenuBackgroundImage", &GameUIManager::_completeMenuBackgroundImage)
        .Required();
    fields.Add("_completedTextParent", &GameUIManager::_completedTextParent).Required();
    fields.Add("_nextLevelButton", &GameUIManager::_nextLevelButton).Required();
    fields.Add("_completedConfettiEffect", &GameUIManager::_completedConfettiEffect);
    fields.Add("_failedPanel", &GameUIManager::_failedPanel);
    fields.Add("_failedMenuBackgroundImage", &GameUIManager::_failedMenuBackgroundImage).Required();
    fields.Add("_failedTextParent", &GameUIManager::_failedTextParent).Required();
    fields.Add("_retryButton", &GameUIManager::_retryButton).Required();
}

Vec3 GameUIManager::CalculateSquashedScale(Vec3 originScale, float squashedY) {
    const float x = originScale.x;
    const float z = originScale.z;
    const float volume = x * originScale.y * z;
    // Guards the division by x below. The height test is written as a negation so that NaN is
    // turned away too.
    if (x == 0.0f || !(squashedY > 0.0f)) {
        return originScale;
    }
    const float depthPerWidth = z / x;
    const float widthSquared = depthPerWidth * volume / squashedY;
    // A negative origin height can make this value negative, and extreme scales can make it
    // infinite or NaN. Checking before the square root returns the origin in those cases.
    if (!(widthSquared >= 0.0f) || !std::isfinite(widthSquared)) {
        return originScale;
    }
    const float width = std::sqrt(widthSquared);
    return {width, squashedY, depthPerWidth * width};
}

void GameUIManager::OnCreate() { InitializeGameUI(); }

void GameUIManager::OnEnable() { RegisterEvents(); }

void GameUIManager::OnDisable() { UnregisterEvents(); }

// The start menu comes last, because it hides the panels and starts waiting for a press once the
// counter and buttons are ready.
void GameUIManager::InitializeGameUI() {
    InitializeInGameUI();
    InitializeNextLevelButton();
    InitializeRetryButton();
    ShowStartMenu();
}

void GameUIManager::InitializeInGameUI() {
    OnSquadMemberAmountUpdate(0);
    SetActive(_moveForwardReminder, false);
}

void GameUIManager::InitializeNextLevelButton() {
    InitializeButton<&GameUIManager::OnNextLevelClick>(_nextLevelButton.Get());
}

void GameUIManager::InitializeRetryButton() {
    InitializeButton<&GameUIManager::OnRetryClick>(_retryButton.Get());
}

template <auto Call>
void GameUIManager::InitializeButton(Platform::UIButton* button) {
    if (!button) {
        return;
    }
    // Clearing first keeps a click at one call even if this runs again. It also drops listeners
    // added elsewhere, so other code must add its own afterwards.
    button->OnClick().RemoveAll();
    button->OnClick().Add<Call>(this);
}

void GameUIManager::HideAllUI() {
    SetActive(_startPanel, false);
    SetActive(_inGameUI, false);
    // Completing first puts a half-open menu at its end values, so it opens
    // cleanly from the start next time.
    if (Platform::UIImage* background = _completeMenuBackgroundImage.Get()) {
        background->KillTweens(true);
    }
    if (Platform::RectTransform* text = _completedTextParent.Get()) {
        text->KillTweens(true);
    }
    SetActive(_completedPanel, false);
    if (Platform::UIImage* background = _failedMenuBackgroundImage.Get()) {
        background->KillTweens(true);
    }
    if (Platform::RectTransform* text = _failedTextParent.Get()) {
        text->KillTweens(true);
    }
    SetActive(_failedPanel, false);
}

void GameUIManager::ShowStartMenu() {
    HideAllUI();
    SetActive(_startPanel, true);
    // Started after the panel is on; the routine itself performs the switch to the in-game screen.
    _startHintRoutine = StartRoutine(Hint());
}

void GameUIManager::ShowInGameUI() {
    HideAllUI();
    SetActive(_inGameUI, true);
}

void GameUIManager::ShowCompletedMenu() {
    HideAllUI();
    SetActive(_completedPanel, true);
    Platform::ParticleSystem* confetti = _completedConfettiEffect.Get();
    if (confetti) {
        // Stopped here and played again below, so an effect left over from an earlier opening ends
        // before the new one begins.
        confetti->Stop();
    }
    // Hidden after HideAllUI has finished any old tweens and before the new text tween starts, so
    // the button stays off until that tween's completion callback turns it on.
    SetObjectActive(_nextLevelButton, false);
    Platform::UIImage* background = _completeMenuBackgroundImage.Get();
    if (background) {
        // Starts fully transparent; the tween below raises alpha from 0 to 0.25 in half a second.
        background->SetColor(ClearWhite);
    }
    if (confetti) {
        confetti->Play();
    }
    Platform::RectTransform* text = _completedTextParent.Get();
    if (text) {
        // For the rest scale of 1, 1, 1 the squared width is 1 / 0.25 = 4, so the text opens at 2,
        // 0.25, 2: twice as wide and a quarter as high. It must be set before the tween, which
        // starts from the current scale.
        text->GetTransform().SetLocalScale(CalculateSquashedScale(RestScale, 0.25f));
    }
    if (background) {
        background->TweenAlpha(BackgroundAlpha, BackgroundFadeSeconds);
    }
    if (text) {
        // The elastic ease swings past the rest scale before settling, and the button waits for
        // the end of that swing.
        text->TweenScale(RestScale, CompletedTextSeconds,
                         TweenOptions().Easing(Ease::OutElastic).OnComplete([this] {
                             SetObjectActive(_nextLevelButton, true);
                         }));
    }
}

void GameUIManager::ShowFailedMenu() {
    HideAllUI();
    SetActive(_failedPanel, true);
    // Turned on again by the text tween below, so a retry cannot be pressed while the text is
    // still growing.
    SetObjectActive(_retryButton, false);
    Platform::UIImage* background = _failedMenuBackgroundImage.Get();
    if (background) {
        background->SetColor(ClearWhite);
    }
    Platform::RectTransform* text = _failedTextParent.Get();
    if (text) {
        text->GetTransform().SetLocalScale(FailedTextStartScale);
    }
    if (background) {
        background->TweenAlpha(BackgroundAlpha, BackgroundFadeSeconds);
    }
    if (text) {
        // Grows evenly from 0.01 to full size, without the overshoot of the completed text.
        text->TweenScale(RestScale, FailedTextSeconds,
                         TweenOptions().Easing(Ease::Linear).OnComplete([this] {
                             SetObjectActive(_retryButton, true);
                         }));
    }
}

// The start menu is left by a press anywhere, never by its own button.
Platform::Routine GameUIManager::Hint() {
    // The frame the menu opened in may carry a press already; it does not count.
    co_await Platform::NextFrame{};
    // Checked once per frame, with no time limit.
    while (!GetScene().GetEngine().Input().PointerWentDown()) {
        co_await Platform::NextFrame{};
    }
    // The counter is not reset here, unlike in the button handlers: starting loads no level, so an
    // amount already reported must stay on show.
    EventCollection::pressStartButton.Invoke();
    ShowInGameUI();
    _startHintRoutine = {};
}

// Three blinks within 4 s. Runs are not tracked: one started while another
// goes overlaps it on the same object.
Platform::Routine GameUIManager::RemindMoveForward() {
    for (int blink = 0; blink < ReminderBlinks; ++blink) {
        SetActive(_moveForwardReminder, true);
        co_await Platform::WaitSeconds{ReminderShownSeconds};
        SetActive(_moveForwardReminder, false);
        // No hidden pause follows the last blink: three shown seconds and two pauses of 0.5 s make
        // the 4 s.
        if (blink + 1 < ReminderBlinks) {
            co_await Platform::WaitSeconds{ReminderHiddenSeconds};
        }
    }
}

void GameUIManager::OnNextLevelClick() {
    ShowInGameUI();
    // Must come before the event. The event loads a level, and resetting afterwards could
    // overwrite an amount the new level has already reported with 0.
    InitializeInGameUI();
    EventCollection::pressNextLevelButton.Invoke();
}

void GameUIManager::OnRetryClick() {
    ShowInGameUI();
    // Reset before the event for the same reason as in OnNextLevelClick.
    InitializeInGameUI();
    EventCollection::pressRetryButton.Invoke();
}

void GameUIManager::OnGameComplete() { ShowCompletedMenu(); }

void GameUIManager::OnGameFail() { ShowFailedMenu(); }

// "x " and the amount, minus sign included; written in place, so a counter
// that changes every frame allocates nothing.
void GameUIManager::OnSquadMemberAmountUpdate(int squadMemberAmount) {
    Platform::UIText* text = _squadMemberAmountText.Get();
    if (!text) {
        return;
    }
    // Two characters are taken by the prefix, leaving 14. The longest 32-bit value, -2147483648,
    // needs 11, so the conversion cannot run out of room.
    char buffer[16] = {'x', ' '};
    const auto written = std::to_chars(buffer + 2, std::end(buffer), squadMemberAmount);
    // std::to_chars writes no terminator, so the text is passed as a range ending at the returned
    // pointer. An amount of 12 gives "x 12".
    text->SetText({buffer, written.ptr});
}

void GameUIManager::OnWaypointClear(Waypoint&) { StartRoutine(RemindMoveForward()); }

// Covers game events only; button clicks are wired once at creation by InitializeButton and are
// not removed on disable.
void GameUIManager::RegisterEvents() {
    EventCollection::gameComplete.AddListener<&GameUIManager::OnGameComplete>(this);
    EventCollection::gameFail.AddListener<&GameUIManager::OnGameFail>(this);
    EventCollection::squadMemberAmountUpdate.AddListener<&GameUIManager::OnSquadMemberAmountUpdate>(
        this);
    EventCollection::waypointClear.AddListener<&GameUIManager::OnWaypointClear>(this);
}

void GameUIManager::UnregisterEvents() {
    EventCollection::gameComplete.RemoveListener<&GameUIManager::OnGameComplete>(this);
    EventCollection::gameFail.RemoveListener<&GameUIManager::OnGameFail>(this);
    EventCollection::squadMemberAmountUpdate
        .RemoveListener<&GameUIManager::OnSquadMemberAmountUpdate>(this);
    EventCollection::waypointClear.RemoveListener<&GameUIManager::OnWaypointClear>(this);
}

}  // namespace Skyhoist
