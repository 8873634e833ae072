#pragma once

#include "app/PilotView.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <vector>

namespace Platform {
class Engine;
}

namespace Runner {

// Plays the game the way a player does, with one finger: taps the menus'
// buttons, sweeps the ladder over the soldiers waiting on the ground, holds off
// at the edge of their reach while they fight, weaves while a turret has the
// helicopter in its sights, and flies on after each clear. It only ever moves
// the pointer, so everything it does goes through the game's own input path.
// Careless is an impatient player: it takes one soldier at a time right over
// the enemies and fetches the next only once the ladder is empty, which loses
// a level whose enemies are more than a lone soldier can beat. Mixed plays
// every third level carelessly, so long runs go through both menus.
class AutoPilot final : public Platform::InputSource {
public:
    enum class Style { Winning, Careless, Mixed };

    AutoPilot(Platform::Engine& engine, Style style);

    void Poll(std::int64_t frame, Platform::InputState& input) override;

private:
    // What the finger should be doing until the next look.
    struct Intent {
        enum class Kind { Rest, Tap, Steer };
        Kind kind = Kind::Rest;
        Platform::Vec2 at{0.0f};         // Tap: the pixel to tap
        Platform::Vec2 direction{0.0f};  // Steer: world x and z, unit length
    };

    Intent Decide(const PilotView& view);
    Intent Menu(Platform::Vec2 button);
    Intent Fetch(const PilotView& view);
    Intent Hover(Platform::Vec3 soldier);
    Intent Fight(const PilotView& view, float keepWithin);
    Intent Weave(const PilotView& view);
    // How near to hold the fight: the edge of the soldiers' reach, or right over
    // the enemies once the soldiers have hurt nobody for a while from there.
    float FightRange(const PilotView& view);
    // True when the last look's steer moved the helicopter next to nothing:
    // it is pressed against its limits.
    bool Blocked(const PilotView& view) const;
    bool PlaysCarelessly() const;
    void Act(const Intent& intent, Platform::InputState& input);
    void Steer(Platform::Vec2 direction, Platform::InputState& input);
    static void Lift(Platform::InputState& input);

    Platform::Engine& _engine;
    Style _style;
    PilotEyes _eyes;
    Intent _intent;
    Platform::Vec3 _lastHelicopter{0.0f};
    std::vector<Platform::Vec3> _unreachable;  // soldiers given up on, this level
    Platform::Vec3 _hoverOver{0.0f};           // the soldier waited for, since when
    std::int64_t _hoverSince = 0;
    std::int64_t _lastHoverLookFrame = -1;  // none yet
    std::int64_t _buttonSeenFrame = -1;     // when the button on offer first showed
    int _levelsStarted = 0;                 // buttons tapped: the start menu, then each level's
    std::int64_t _frame = 0;
    float _enemyHealthSeen = 0.0f;           // at the last look
    std::int64_t _enemiesLastHurtFrame = 0;  // or since the fight began
    std::int64_t _lastFightLookFrame = -1;   // none yet
    float _weaveSide = 1.0f;
    std::int64_t _weaveTurnFrame = 0;
    bool _tapping = false;  // a tap's press is down, to lift in the next frame
};

}  // namespace Runner
