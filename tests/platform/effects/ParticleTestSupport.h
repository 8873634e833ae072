#pragma once

#include "platform/effects/ParticleSystem.h"
#include "platform/fields/FieldValue.h"
#include "platform/scene/Scene.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemplateTreeBuilder.h"

#include <string>
#include <utility>
#include <vector>

namespace Testing {

using ParticleFields = std::vector<std::pair<std::string, Platform::FieldValue>>;

// Emitter settings that keep every particle a long time and still at its birthplace, so a
// test sets only what it looks at. A fixed seed keeps the game's generator untouched.
inline ParticleFields QuietEmitter(ParticleFields overrides) {
    ParticleFields fields{{"_rateOverTime", {0.0f}},
                          {"_startLifetime", {Platform::Vec2{100.0f, 100.0f}}},
                          {"_startSpeed", {Platform::Vec2{0.0f, 0.0f}}},
                          {"_duration", {100.0f}},
                          {"_randomSeed", {7}}};
    for (auto& [name, value] : overrides) {
        std::erase_if(fields, [&name](const auto& field) { return field.first == name; });
        fields.emplace_back(std::move(name), std::move(value));
    }
    return fields;
}

// A ParticleColor record value, the way the loader hands one to the component.
inline Platform::FieldValue ColorValue(const std::string& field, float r, float g, float b,
                                       float a) {
    const auto* type = Platform::ComponentRegistry::Instance().Find("ParticleSystem");
    const auto& channels = *type->FindField(field)->Type().recordFields;
    Platform::RecordValue record;
    const float values[] = {r, g, b, a};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        record.fields.emplace_back(channels[i].get(), Platform::FieldValue{values[i]});
    }
    return {std::move(record)};
}

// A scene with frames of 1/60 s and particle systems made from templates, so the authored
// fields are in place before the systems are created.
class ParticleTest : public SceneTest {
protected:
    Platform::ParticleSystem& MakeSystem(ParticleFields fields, std::string name = "Effect") {
        TemplateTreeBuilder tree{std::move(name)};
        tree.AddComponent("", "ParticleSystem", QuietEmitter(std::move(fields)));
        Platform::SceneObject& copy = scene.Instantiate(*tree.Build());
        return *copy.GetComponent<Platform::ParticleSystem>();
    }
};

}  // namespace Testing
