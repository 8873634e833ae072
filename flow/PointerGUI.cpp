/*
 * Draws a finger that follows the pointer, dips on a press and sends out an expanding ring. The
 * first frame records the rest position and ring size that later animations return to, so it must
 * run before any of them. Each update glides the finger towards the pointer, then handles a press
 * or a release. The dip and the recovery share one tween handle, so starting either ends the
 * other; the ring burst follows a completed dip and runs on its own.
 */
#include "flow/PointerGUI.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Tweens.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

SKYHOIST_REGISTER_COMPONENT(PointerGUI, "PointerGUI");

namespace {

using Platform::Ease;
using Platform::TweenOptions;
using Platform::Vec2;
using Platform::Vec3;

constexpr float RecoverSeconds = 0.2f;
constexpr float HideDelaySeconds = 0.6f;
constexpr float RingBurstSeconds = 0.5f;
// This and the next factor multiply the ring size recorded on the first frame: a radius of 1 and a
// thickness of 0.2 end at 2 and 0.1.
constexpr float RingGrowth = 2.0f;
constexpr float RingThinning = 0.5f;
// Nearer to the camera than its follow target, so the ring shows in front of the scene.
constexpr float RingDepthOffset = -10.0f;

// Looked up each time a tween starts, so a changed ease name takes effect from the next press or
// release.
Ease EaseOf(const std::string& name) {
    return Platform::EaseNamed(name).value_or(
        Platform::DefaultEase);  // the data allows only known names
}

std::vector<std::string> EaseChoices() { return Platform::EaseNames(); }

void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) {
    if (Platform::SceneObject* target = object.Get()) {
        target->SetActive(active);
    }
}

}  // namespace

void PointerGUI::DeclareFields(Platform::FieldDeclarations<PointerGUI>& fields) {
    fields.Add("_fingerImageTransform", &PointerGUI::_fingerImageTransform).Required();
    fields.Add("_pointerBottom", &PointerGUI::_pointerBottom).Required();
    fields.Add("_pointerTop", &PointerGUI::_pointerTop).Required();
    fields.Add("_clickFXDisc", &PointerGUI::_clickFXDisc).Required();
    // The lower bound keeps the smoothing time above zero.
    fields.Add("_moveSmoothTime", &PointerGUI::_moveSmoothTime).Range(0.0001f, 10.0f);
    fields.Add("_clickEaseMode", &PointerGUI::_clickEaseMode).OneOf(EaseChoices());
    fields.Add("_recoverEaseMode", &PointerGUI::_recoverEaseMode).OneOf(EaseChoices());
}

void PointerGUI::OnFirstFrame() { InitializePointerGUI(); }

void PointerGUI::OnUpdate() { HandleInput(); }

void PointerGUI::InitializePointerGUI() {
    if (Platform::SceneObject* top = _pointerTop.Get()) {
        // Read before any dip has moved the top piece; RecoverAnimation brings it back to exactly
        // this place.
        _pointerTopLocalPos = top->GetTransform().GetLocalPosition();
    }
    if (Platform::RingShape* ring = _clickFXDisc.Get()) {
        // Kept because each burst leaves the ring grown and thinned, so its current size is no
        // basis for the next one.
        _originDiscRadius = ring->Radius();
        _originDiscThickness = ring->Thickness();
        ring->GetSceneObject().SetActive(false);
    }
    _mainCamera = Platform::Camera::Main(GetScene());
    _virtualCam = GetScene().FindFirst<Platform::VirtualCamera>();
}

void PointerGUI::HandleInput() {
    UpdatePointerPosition();
    const Platform::InputState& input = GetScene().GetEngine().Input();
    if (input.PointerWentDown()) {
        if (Platform::RectTransform* finger = _fingerImageTransform.Get()) {
            // Jumps straight to the press, so the finger does not glide in from where it last was.
            // Between presses UpdatePointerPosition does the moving.
            finger->SetScreenPosition(input.PointerPosition());
        }
        SetVisual(true);
        ClickAnimation();
    } else if (input.PointerWentUp()) {
        // With false, DelayHide returns at once, so the pointer stays visible after the release.
        RecoverAnimation(false);
    }
}

// Critically damped, so the finger settles on the touch without overshooting it.
void PointerGUI::UpdatePointerPosition() {
    Platform::RectTransform* finger = _fingerImageTransform.Get();
    if (!finger) {
        return;
    }
    const Vec3 current{finger->ScreenPosition(), 0.0f};
    const Vec3 target{GetScene().GetEngine().Input().PointerPosition(), 0.0f};
    // The velocity member carries the motion from one frame to the next and is updated by the
    // call. The speed limit is infinite, so the smoothing time alone sets the pace.
    const Vec3 next =
        Platform::SmoothDamp(current, target, _mouseVelocity, _moveSmoothTime,
                             std::numeric_limits<float>::infinity(), Time().DeltaTime());
    finger->SetScreenPosition({next.x, next.y});
}

void PointerGUI::SetVisual(bool value) {
    // Cancels a hide still waiting to run, which would otherwise switch off a pointer that has
    // just been shown again.
    Platform::Tweens::Of(GetScene()).Kill(_delayHideTweener);
    SetActive(_pointerTop, value);
    SetActive(_pointerBottom, value);
}

void PointerGUI::ClickAnimation() {
    Platform::Tweens& tweens = Platform::Tweens::Of(GetScene());
    // Ended first, because a recovery still running would move the same piece the other way.
    tweens.Kill(_clickTweener);
    Platform::SceneObject* top = _pointerTop.Get();
    Platform::SceneObject* bottom = _pointerBottom.Get();
    if (!top || !bottom) {
        return;
    }
    // The target is the bottom piece's local position, so the two meet only if they share a parent
    // or have parents that line up.
    _clickTweener = tweens.MoveLocal(
        top->GetTransform(), bottom->GetTransform().GetLocalPosition(), _CLICK_DOWN_DURATION,
        TweenOptions().Easing(EaseOf(_clickEaseMode)).OnComplete([this] { RingBurst(); }));
}

// Runs to its end however the finger moves meanwhile; its tweens are not kept,
// so a second press starts two more beside them.
void PointerGUI::RingBurst() {
    Platform::RingShape* ring = _clickFXDisc.Get();
    if (!ring) {
        return;
    }
    ring->GetSceneObject().SetActive(true);
    // Uses the pointer's position when the dip ends, not where the press began.
    ring->GetTransform().SetPosition(
        GetPointInWorld(GetScene().GetEngine().Input().PointerPosition(), RingDepthOffset));
    // Size is put back before the tweens start, since they run from the current values.
    ring->SetRadius(_originDiscRadius);
    ring->SetThickness(_originDiscThickness);
    Platform::Tweens& tweens = Platform::Tweens::Of(GetScene());
    tweens.Float(
        *ring, [ring] { return ring->Radius(); }, [ring](float radius) { ring->SetRadius(radius); },
        RingGrowth * _originDiscRadius, RingBurstSeconds);
    // Both tweens last 0.5 s, so this one alone can hide the ring once growing and thinning are
    // done.
    tweens.Float(
        *ring, [ring] { return ring->Thickness(); },
        [ring](float thickness) { ring->SetThickness(thickness); },
        RingThinning * _originDiscThickness, RingBurstSeconds,
        TweenOptions().OnComplete([ring] { ring->GetSceneObject().SetActive(false); }));
}

void PointerGUI::RecoverAnimation(bool autoHide) {
    Platform::Tweens& tweens = Platform::Tweens::Of(GetScene());
    tweens.Kill(_clickTweener);
    Platform::SceneObject* top = _pointerTop.Get();
    if (!top) {
        return;
    }
    // Holds still for as long as a full dip takes, then returns to the rest position in 0.2 s. The
    // hide step runs only after the return is complete.
    _clickTweener = tweens.MoveLocal(top->GetTransform(), _pointerTopLocalPos, RecoverSeconds,
                                     TweenOptions()
                                         .Easing(EaseOf(_recoverEaseMode))
                                         .Delay(_CLICK_DOWN_DURATION)
                                         .OnComplete([this, autoHide] { DelayHide(autoHide); }));
}

// On real time, so a paused game still hides the pointer.
void PointerGUI::DelayHide(bool autoHide) {
    if (!autoHide) {
        return;
    }
    _delayHideTweener =
        Platform::Tweens::Of(GetScene())
            .CallAfter(
                HideDelaySeconds, [this] { SetVisual(false); }, Platform::TweenClock::Real, *this);
}

Vec3 PointerGUI::GetPointInWorld(Vec2 point, float offset) const {
    const Platform::Camera* camera = _mainCamera.Get();
    if (!camera) {
        // Without a main camera the world origin stands in for the point.
        return Vec3{0.0f};
    }
    const Platform::VirtualCamera* virtualCam = _virtualCam.Get();
    // A camera distance of 30 with an offset of -10 gives a depth of 20. A distance of 5, or no
    // virtual camera at all, gives a negative sum, and the near plane is used instead.
    const float distance = virtualCam ? virtualCam->Body().cameraDistance : 0.0f;
    // A point behind the camera would mirror through it; keep it just in front.
    const float depth = std::max(distance + offset, camera->NearClipPlane());
    return camera->ScreenToWorldPoint({point.x, point.y, depth});
}
