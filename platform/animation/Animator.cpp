/*
 * Plays one clip at a time on a set of bones, optionally fading in from a captured pose and moving
 * the object by the root bone's travel. Bind builds one state per clip, so an index means the same
 * clip in both lists. Play and CrossFade only choose the state and reset its clocks; the bones
 * change when AnimationSystem, joined while the component is enabled, calls UpdatePose.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(Animator, "Animator");

void Animator::DeclareFields(FieldDeclarations<Animator>& fields) {
    fields.Add("_clips", &Animator::_clips);
    fields.Add("_defaultState", &Animator::_defaultState);
    // A negative speed plays backwards. SetSpeed does not apply this range; it refuses only values
    // that are not finite.
    fields.Add("_speed", &Animator::_speed).Range(-10.0f, 10.0f);
    fields.Add("_applyRootMotion", &Animator::_applyRootMotion);
}

void Animator::OnCreate() {
    Bind();
    if (_states.empty()) {
        return;
    }
    // An empty default means the first state. An unknown one is reported, and the max below then
    // picks the first state as well.
    const int chosen = _defaultState.empty() ? 0 : FindState(_defaultState);
    if (chosen < 0) {
        ReportUnknownState(_defaultState);
    }
    Start(std::max(chosen, 0));
}

void Animator::OnEnable() {
    _system = &GetScene().GetService<AnimationSystem>();
    _system->Join(*this);
}

void Animator::OnDisable() {
    if (_system) {
        _system->Leave(*this);
    }
}

// Play and CrossFade call this too, so they work before OnCreate has run; the flag makes later
// calls return at once.
void Animator::Bind() {
    if (_bound) {
        return;
    }
    _bound = true;
    // Must precede the loop: a null left in the list would be dereferenced there.
    std::erase(_clips, nullptr);
    _states.reserve(_clips.size());
    for (const ClipPtr& clip : _clips) {
        // The clip in hand sits at index _states.size(), while FindState returns the first of that
        // name. For Walk, Run, Walk the third clip finds 0 instead of 2 and is reported.
        if (FindState(clip->Name()) != static_cast<int>(_states.size())) {
            DebugLog::Write("'" + GetTransform().GetPath() + "': Animator: two clips are named '" +
                            clip->Name() + "'; the state plays the first, " +
                            _clips[static_cast<std::size_t>(FindState(clip->Name()))]->File());
        }
        _states.emplace_back(clip, GetTransform(), _bones);
    }
    // Sized last, since each binding above is handed _bones.
    _fadeFrom.resize(_bones.size());
}

int Animator::FindState(std::string_view stateName) const {
    const auto found = std::find_if(_clips.begin(), _clips.end(), [stateName](const ClipPtr& c) {
        return c && c->Name() == stateName;
    });
    return found == _clips.end() ? -1 : static_cast<int>(found - _clips.begin());
}

bool Animator::HasState(std::string_view stateName) const { return FindState(stateName) >= 0; }

void Animator::Start(int state) {
    _current = state;
    _stateTime = 0.0;
    _justStarted = true;
    _fading = false;
}

void Animator::Play(std::string_view stateName) {
    Bind();
    const int state = FindState(stateName);
    if (state < 0) {
        ReportUnknownState(stateName);
        return;
    }
    Start(state);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration) {
    Bind();
    const int state = FindState(stateName);
    if (state < 0) {
        ReportUnknownState(stateName);
        return;
    }
    // The duration is a fraction of the target clip's length: 0.25 of a 2 second clip fades over
    // 0.5 seconds.
    const float duration =
        normalizedTransitionDuration * _clips[static_cast<std::size_t>(state)]->Length();
    if (!(duration > 0.0f)) {  // also NaN
        Start(state);
        return;
    }
    // Takes whatever the bones hold now, including the mix of an unfinished fade, so an
    // interrupted fade continues from the visible pose.
    CapturePose();
    Start(state);
    // Set after Start, which clears the flag.
    _fading = true;
    _fadeElapsed = 0.0;
    _fadeDuration = duration;
}

void Animator::CapturePose() {
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (const Transform* bone = _bones[i].Get()) {
            _fadeFrom[i] = {bone->GetLocalPosition(), bone->GetLocalRotation()};
        }
    }
}

AnimatorStateInfo Animator::CurrentState() const {
    if (_current < 0) {
        return {};
    }
    const AnimationClip& clip = *_clips[static_cast<std::size_t>(_current)];
    // Keeps counting past 1 as a clip loops: 5 seconds into a 2 second clip gives 2.5.
    const double normalized = _stateTime / static_cast<double>(clip.Length());
    return {clip.Name(), static_cast<float>(normalized), clip.Length(), clip.IsLooping()};
}

void Animator::SetSpeed(float speed) {
    // A NaN or infinite step would stay in _stateTime until the next Start.
    if (!std::isfinite(speed)) {
        DebugLog::Write("'" + GetTransform().GetPath() +
                        "': Animator: refused a speed that is not finite; it keeps " +
                        std::to_string(_speed));
        return;
    }
    _speed = speed;
}

void Animator::UpdatePose(float deltaTime) {
    if (_current < 0) {
        return;
    }
    // The first update after Start advances nothing, so the clip's pose at time 0 is written
    // before time runs.
    const double step = _justStarted ? 0.0 : static_cast<double>(deltaTime * _speed);
    _justStarted = false;
    const double before = _stateTime;
    _stateTime += step;
    float weight = 1.0f;
    if (_fading) {
        // The absolute step lets a fade finish in backward play. Fades follow the speed: at 2 a
        // 0.5 second fade takes 0.25 seconds, and at 0 it stands still.
        _fadeElapsed += std::fabs(step);
        weight = static_cast<float>(_fadeElapsed / static_cast<double>(_fadeDuration));
        _fading = weight < 1.0f;
        weight = std::min(weight, 1.0f);
    }
    ClipBinding& state = _states[static_cast<std::size_t>(_current)];
    if (_applyRootMotion) {
        // Passes both times rather than their difference, so RootTravel can count loops. The fade
        // weight is not applied to the travel.
        MoveByRootMotion(before, _stateTime);
    }
    state.WritePose(state.Clip().ClipTime(_stateTime), weight, _fadeFrom, _bones, _applyRootMotion);
}

void Animator::MoveByRootMotion(double fromStateTime, double toStateTime) {
    const ClipBinding& state = _states[static_cast<std::size_t>(_current)];
    const Ref<Transform>* root = state.RootBone(_bones);
    const Transform* bone = root ? root->Get() : nullptr;
    if (!bone) {
        return;
    }
    const Vec3 travel = state.Clip().RootTravel(fromStateTime, toStateTime);
    if (travel == Vec3{0.0f}) {
        return;
    }
    // The keys are in the bone's parent's space; its scale scales the travel too.
    const Transform* space = bone->GetParent();
    // A w of 0 leaves out the parent's translation, because travel is a displacement and not a
    // point.
    const Vec3 world =
        space ? Vec3{space->GetLocalToWorldMatrix() * glm::vec4{travel, 0.0f}} : travel;
    Transform& self = GetTransform();
    self.SetPosition(self.GetPosition() + world);
}

void Animator::ReportUnknownState(std::string_view stateName) const {
    std::string states;
    for (const ClipPtr& clip : _clips) {
        states += (states.empty() ? "" : ", ") + clip->Name();
    }
    DebugLog::Write("'" + GetTransform().GetPath() + "': Animator has no state '" +
                    std::string{stateName} + "' (states: " + (states.empty() ? "none" : states) +
                    "); the request is ignored");
}

}  // namespace Platform
