/*
 * Builds the scenes, event record and key input that the flow tests share. Templates are put
 * together in code: components are looked up by name in the registry, field values are attached to
 * them, and the node tree is wrapped in a shared template that a test instantiates. The channel
 * record works through one process-wide observer and one static list, so one log may live at a
 * time.
 */
#include "tests/flow/FlowTestSupport.h"

#include <utility>

SKYHOIST_REGISTER_COMPONENT(FlowTesting::LevelProbe, "LevelProbe");

namespace FlowTesting {
namespace {

const Platform::ComponentType& TypeOf(std::string_view name) {
    // The name must belong to a registered component, since the result is dereferenced at once.
    return *Platform::ComponentRegistry::Instance().Find(name);
}

}  // namespace

void LevelProbe::DeclareFields(Platform::FieldDeclarations<LevelProbe>& fields) {
    fields.Add("_levelIndex", &LevelProbe::_levelIndex);
}

ChannelLog::ChannelLog() {
    // The list is static and keeps what an earlier log left, so it is emptied before the observer
    // starts adding to it.
    _raised.clear();
    Skyhoist::SetChannelObserver(&ChannelLog::Remember);
}

ChannelLog::~ChannelLog() { Skyhoist::SetChannelObserver(nullptr); }

void ChannelLog::Remember(std::string_view channel, const Skyhoist::EventPayload&) {
    _raised.emplace_back(channel);
}

Platform::TemplatePtr MakeLevel(int index) {
    const Platform::ComponentType& probe = TypeOf("LevelProbe");
    Platform::TemplateNode root{.name = "Level " + std::to_string(index),
                                .localPosition = {0.0f, 0.0f, static_cast<float>(index)}};
    root.components.push_back({&probe, {{probe.FindField("_levelIndex"), {index}}}});
    return std::make_shared<const Platform::ObjectTemplate>(root.name, std::move(root));
}

std::vector<Platform::TemplatePtr> MakeLevels(int count) {
    std::vector<Platform::TemplatePtr> levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(MakeLevel(i));
    }
    return levels;
}

Platform::TemplatePtr MakeGame(const GameSetup& setup) {
    const Platform::ComponentType& manager = TypeOf("GameLoopManager");
    std::vector<Platform::FieldValue> levelList;
    for (const Platform::TemplatePtr& level : setup.levels) {
        levelList.push_back({level});
    }
    constexpr int LevelsNode = 2;  // depth-first: Game 0, Game Loop 1, Levels 2
    Platform::ComponentRecipe recipe{&manager, {}};
    recipe.values.push_back({manager.FindField("_levelList"), {std::move(levelList)}});
    recipe.values.push_back({manager.FindField("_levelParentTransform"),
                             {Platform::NodeLink{setup.linkLevelParent ? LevelsNode : -1}}});
    recipe.values.push_back({manager.FindField("_skipIndex"), {setup.skipIndex}});
    // An unset option adds no value at all, which differs from adding false: the component then
    // keeps its own default.
    if (setup.isPrototyping) {
        recipe.values.push_back({manager.FindField("_isPrototyping"), {*setup.isPrototyping}});
    }

    Platform::TemplateNode loop{.name = "Game Loop"};
    loop.components.push_back(std::move(recipe));
    Platform::TemplateNode game{.name = "Game"};
    game.children.push_back(std::move(loop));
    // Must stay the second child, with Game Loop childless, or LevelsNode no longer points here.
    game.children.push_back(Platform::TemplateNode{.name = "Levels"});
    return std::make_shared<const Platform::ObjectTemplate>("Game", std::move(game));
}

// Taps: every key pressed last frame is let go first.
void KeyScript::Poll(std::int64_t, Platform::InputState& input) {
    input.ReleaseAllKeys();
    for (Platform::Key key : _next) {
        input.PressKey(key);
    }
    _next.clear();
}

}  // namespace FlowTesting
