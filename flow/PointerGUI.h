#pragma once

#include "platform/camera/VirtualCamera.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Easing.h"
#include "platform/time/TweenHandle.h"
#include "platform/ui/RectTransform.h"
#include "platform/view/Camera.h"
#include "platform/view/RingShape.h"

#include <string>

// An on-screen finger that shows where and when the player touches, for
// tutorials and recordings. The finger image trails the pointer; a press dips
// the pointer's top onto its bottom and bursts a ring in the world under the
// touch; a release springs the top back. Reads the pointer itself and talks to
// no channel.
class PointerGUI : public Platform::Component {
public:
    static constexpr float _CLICK_DOWN_DURATION = 0.06f;

    static void DeclareFields(Platform::FieldDeclarations<PointerGUI>& fields);

    // Kills a pending delayed hide without running it; shows or hides both parts.
    void SetVisual(bool value);
    // The dip, then the ring burst.
    void ClickAnimation();
    // After a short pause the top springs back, then DelayHide(autoHide).
    void RecoverAnimation(bool autoHide = true);
    // With autoHide, hides the pointer 0.6 s of real time from now.
    void DelayHide(bool autoHide);
    // The world point under a screen pixel, the virtual camera's distance plus
    // `offset` in front of the main camera (never nearer than its near plane).
    Platform::Vec3 GetPointInWorld(Platform::Vec2 point, float offset = 0.0f) const;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void InitializePointerGUI();
    void HandleInput();
    void UpdatePointerPosition();
    void RingBurst();

    Platform::Ref<Platform::RectTransform> _fingerImageTransform;
    Platform::Ref<Platform::SceneObject> _pointerBottom;
    Platform::Ref<Platform::SceneObject> _pointerTop;
    Platform::Ref<Platform::RingShape> _clickFXDisc;
    float _moveSmoothTime = 0.1f;
    std::string _clickEaseMode = "OutCubic";
    std::string _recoverEaseMode = "OutQuint";

    Platform::Vec3 _pointerTopLocalPos{0.0f};
    Platform::Vec3 _mouseVelocity{0.0f};
    float _originDiscRadius = 0.0f;
    float _originDiscThickness = 0.0f;
    Platform::TweenHandle _clickTweener;
    Platform::TweenHandle _delayHideTweener;
    Platform::Ref<Platform::Camera> _mainCamera;
    Platform::Ref<Platform::VirtualCamera> _virtualCam;
    // The framing body is a part of _virtualCam, read through it, so it is
    // never read after the camera is gone.
};
