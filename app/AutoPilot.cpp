#include "app/AutoPilot.h"

#include "platform/scene/Engine.h"

namespace Runner {
namespace {

// A player looks and reacts about ten times a second, not every frame.
constexpr std::int64_t FramesPerLook = 6;
// How long a menu button shows before it is tapped: its opening tween is over.
constexpr std::int64_t FramesBeforeTap = 45;
// The press point, as a fraction of the screen, and the drag's length in pixels.
constexpr Platform::Vec2 PressPoint{0.5f, 0.3f};
constexpr float DragPixels = 120.0f;
// Close enough over a soldier for the ladder to reach them, and how long to
// wait there for them.
constexpr float OverSoldier = 1.5f;
constexpr std::int64_t FramesOverSoldier = 180;
// The fight is held with the nearest enemy near the edge of the soldiers'
// reach, where the enemies' shots fly longest and miss the swinging ladder most.
constexpr float ReachShare = 0.9f;
// An impatient player flies right over the enemies.
constexpr float CarelessRange = 3.0f;
// Under a turret's fire the helicopter weaves from side to side, turning at
// its limits or after this long, so the turret's aim lags behind it.
constexpr std::int64_t WeaveFrames = 30;
// Soldiers who hurt nobody for this long cannot reach the enemies from where the
// helicopter holds: from high up, the edge of their reach on the ground is nearer.
constexpr std::int64_t FramesWithoutHits = 600;
// Less than this much travel in a look means the limits hold the helicopter.
constexpr float StuckDistance = 0.05f;

std::optional<Platform::Vec2> FlatDirection(Platform::Vec3 from, Platform::Vec3 to) {
    const Platform::Vec2 offset{to.x - from.x, to.z - from.z};
    const float length = glm::length(offset);
    if (!(length > 1e-3f)) {
        return std::nullopt;
    }
    return offset / length;
}

// Whether the look before this one did the same thing: a wait goes on across it.
bool LookedLastTime(std::int64_t lastLookFrame, std::int64_t frame) {
    return lastLookFrame >= 0 && frame - lastLookFrame <= FramesPerLook;
}

float FlatDistance(Platform::Vec3 a, Platform::Vec3 b) {
    return glm::length(Platform::Vec2{a.x - b.x, a.z - b.z});
}

}  // namespace

AutoPilot::AutoPilot(Platform::Engine& engine, Style style) : _engine(engine), _style(style) {}

void AutoPilot::Poll(std::int64_t frame, Platform::InputState& input) {
    _frame = frame;
    if (_tapping) {
        input.PointerUp(input.PointerPosition());
        _tapping = false;
        _intent = {};
        return;
    }
    if (frame % FramesPerLook == 1) {
        const PilotView view = _eyes.Look(_engine.GetScene(), _unreachable);
        _intent = Decide(view);
        _lastHelicopter = view.helicopter;
    }
    Act(_intent, input);
}

AutoPilot::Intent AutoPilot::Decide(const PilotView& view) {
    if (view.button) {
        return Menu(*view.button);
    }
    _buttonSeenFrame = -1;
    if (!view.inPlay) {
        return {};
    }
    if (view.flyingToNextWaypoint) {
        return {.kind = Intent::Kind::Steer, .direction = {0.0f, 1.0f}};
    }
    if (view.aboard == 0 && !view.waitingSoldier && view.givenUpSoldiers > 0) {
        _unreachable.clear();  // nobody else can win the fight: try them again
        return {};
    }
    if (PlaysCarelessly()) {
        return view.aboard > 0 ? Fight(view, CarelessRange) : Fetch(view);
    }
    if (view.waitingSoldier) {
        return Fetch(view);
    }
    if (view.gunsOnHelicopter && view.aboard > 0) {
        return Weave(view);
    }
    return Fight(view, FightRange(view));
}

// The wait counts from the fight's start, or its return after a fetch or a clear.
float AutoPilot::FightRange(const PilotView& view) {
    if (!LookedLastTime(_lastFightLookFrame, _frame) || view.enemyHealth < _enemyHealthSeen) {
        _enemiesLastHurtFrame = _frame;
    }
    _enemyHealthSeen = view.enemyHealth;
    _lastFightLookFrame = _frame;
    if (_frame - _enemiesLastHurtFrame > FramesWithoutHits) {
        return CarelessRange;
    }
    return view.shootingReach * ReachShare;
}

// Waits for the button's opening to finish, then taps it. A new level follows,
// so the soldiers given up on are forgotten.
AutoPilot::Intent AutoPilot::Menu(Platform::Vec2 button) {
    if (_buttonSeenFrame < 0) {
        _buttonSeenFrame = _frame;
    }
    if (_frame - _buttonSeenFrame < FramesBeforeTap) {
        return {};
    }
    _buttonSeenFrame = -1;
    _unreachable.clear();
    _hoverSince = _frame;
    ++_levelsStarted;
    return {.kind = Intent::Kind::Tap, .at = button};
}

// Flies over the nearest soldier waiting and stops there until they are aboard,
// or as near as the limits let it.
AutoPilot::Intent AutoPilot::Fetch(const PilotView& view) {
    if (!view.waitingSoldier) {
        return {};
    }
    const Platform::Vec3 soldier = *view.waitingSoldier;
    const auto direction = FlatDirection(view.helicopter, soldier);
    if (!direction || FlatDistance(view.helicopter, soldier) <= OverSoldier) {
        return Hover(soldier);
    }
    if (Blocked(view)) {  // held off by the limits: wait there as over them
        return Hover(soldier);
    }
    return {.kind = Intent::Kind::Steer, .direction = *direction};
}

// Waits over a soldier, or as near as it gets, for them to come aboard; one
// who does not in a few seconds of waiting cannot be reached and is given up on.
// The wait counts from its start: a fight in between starts it again.
AutoPilot::Intent AutoPilot::Hover(Platform::Vec3 soldier) {
    if (!LookedLastTime(_lastHoverLookFrame, _frame) || FlatDistance(soldier, _hoverOver) > 0.5f) {
        _hoverOver = soldier;
        _hoverSince = _frame;
    } else if (_frame - _hoverSince > FramesOverSoldier) {
        _unreachable.push_back(soldier);
    }
    _lastHoverLookFrame = _frame;
    return {};
}

// Holds still while the nearest enemy is within `keepWithin`, else closes in on it.
AutoPilot::Intent AutoPilot::Fight(const PilotView& view, float keepWithin) {
    if (!view.enemy || view.aboard == 0) {
        return {};
    }
    const Platform::Vec3 enemy = *view.enemy;
    if (FlatDistance(view.helicopter, enemy) <= keepWithin) {
        return {};
    }
    if (const auto direction = FlatDirection(view.helicopter, enemy)) {
        return {.kind = Intent::Kind::Steer, .direction = *direction};
    }
    return {};
}

// Side to side across the allowed width, closing in on the nearest enemy first.
AutoPilot::Intent AutoPilot::Weave(const PilotView& view) {
    if (view.enemy &&
        FlatDistance(view.helicopter, *view.enemy) > view.shootingReach * ReachShare) {
        return Fight(view, view.shootingReach * ReachShare);
    }
    const bool turning = _intent.kind == Intent::Kind::Steer && Blocked(view);
    if (turning || _frame - _weaveTurnFrame >= WeaveFrames) {
        _weaveSide = -_weaveSide;
        _weaveTurnFrame = _frame;
    }
    return {.kind = Intent::Kind::Steer, .direction = {_weaveSide, 0.0f}};
}

bool AutoPilot::PlaysCarelessly() const {
    return _style == Style::Careless || (_style == Style::Mixed && _levelsStarted % 3 == 0);
}

bool AutoPilot::Blocked(const PilotView& view) const {
    return _intent.kind == Intent::Kind::Steer &&
           FlatDistance(view.helicopter, _lastHelicopter) < StuckDistance;
}

void AutoPilot::Act(const Intent& intent, Platform::InputState& input) {
    switch (intent.kind) {
        case Intent::Kind::Rest:
            Lift(input);
            break;
        case Intent::Kind::Steer:
            Steer(intent.direction, input);
            break;
        case Intent::Kind::Tap:
            Lift(input);
            if (!input.PointerWentUp()) {  // a finger lifted this frame taps in the next
                input.PointerDown(intent.at);
                _tapping = true;
            }
            break;
    }
}

// Screen right is world +x and screen up is world +z, so a world direction is
// also the drag's direction on the screen.
void AutoPilot::Steer(Platform::Vec2 direction, Platform::InputState& input) {
    const Platform::Vec2 press = input.ScreenSize() * PressPoint;
    if (!input.PointerHeld()) {
        input.PointerDown(press);
        return;
    }
    input.PointerMove(input.PointerPressPosition() + direction * DragPixels);
}

void AutoPilot::Lift(Platform::InputState& input) {
    if (input.PointerHeld()) {
        input.PointerUp(input.PointerPosition());
    }
}

}  // namespace Runner
