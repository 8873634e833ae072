#pragma once

#include "core/GameEvent.h"
#include "platform/fields/ComponentType.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace FlowTesting {

// Placed at the root of a test level: remembers, in creation order, the index of
// every level copy made, and how many copies are alive.
class LevelProbe : public Platform::Component {
public:
    static inline std::vector<int> created;
    static inline int alive = 0;

    static void DeclareFields(Platform::FieldDeclarations<LevelProbe>& fields);

    int LevelIndex() const { return _levelIndex; }

protected:
    void OnCreate() override { created.push_back(_levelIndex); }
    void OnEnable() override { ++alive; }
    void OnDisable() override { --alive; }

private:
    int _levelIndex = -1;
};

// Every channel raised while it lives, by name, in order.
class ChannelLog {
public:
    ChannelLog();
    ~ChannelLog();
    ChannelLog(const ChannelLog&) = delete;
    ChannelLog& operator=(const ChannelLog&) = delete;

    const std::vector<std::string>& Raised() const { return _raised; }
    long Count(std::string_view channel) const {
        return std::count(_raised.begin(), _raised.end(), channel);
    }
    std::vector<std::string> Take() { return std::exchange(_raised, {}); }

private:
    static void Remember(std::string_view channel, const Skyhoist::EventPayload& payload);
    static inline std::vector<std::string> _raised;
};

// A level template "Level <index>" at local position (0, 0, index), carrying a probe.
Platform::TemplatePtr MakeLevel(int index);
// Levels 0 to count - 1.
std::vector<Platform::TemplatePtr> MakeLevels(int count);

struct GameSetup {
    std::vector<Platform::TemplatePtr> levels;
    int skipIndex = -1;
    // Unset leaves the field at its default.
    std::optional<bool> isPrototyping = false;
    bool linkLevelParent = true;
};

// "Game" holding "Game Loop" with the manager and "Levels", the level parent, as
// the game scene lays them out.
Platform::TemplatePtr MakeGame(const GameSetup& setup);

// Names a table-driven test after its case's `name`.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
        return test.param.name;
    }
};

// Presses the keys it is given in the next frame only.
class KeyScript : public Platform::InputSource {
public:
    void PressNextFrame(std::vector<Platform::Key> keys) { _next = std::move(keys); }
    void Poll(std::int64_t frame, Platform::InputState& input) override;

private:
    std::vector<Platform::Key> _next;
};

}  // namespace FlowTesting
