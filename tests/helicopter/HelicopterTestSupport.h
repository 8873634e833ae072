#pragma once

#include "core/EventCollection.h"
#include "core/GameEvent.h"
#include "helicopter/Helicopter.h"
#include "helicopter/LadderChain.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "squad/SquadMember.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace HelicopterTesting {

inline constexpr int SquadLayer = 12;
inline constexpr Platform::Vec3 BodyPosition{0.0f, 10.0f, 0.0f};
// The model sits above the body, so a height change is told apart from the body's.
inline constexpr Platform::Vec3 ModelLocalPosition{0.0f, 1.0f, 0.0f};
inline constexpr float RungSpacing = -1.0f;

struct HelicopterSetup {
    int rungs = 10;
    int hitEffects = 3;
    float detectRadius = 0.5f;
};

// Every channel raised while it lives, with its number when it carries one; the two
// per-frame broadcasts are left out unless asked for.
class NewsLog {
public:
    explicit NewsLog(bool withBroadcasts = false) {
        _news.clear();
        _vectors.clear();
        _withBroadcasts = withBroadcasts;
        Skyhoist::SetChannelObserver(&NewsLog::Hear);
    }
    ~NewsLog() { Skyhoist::SetChannelObserver(nullptr); }
    NewsLog(const NewsLog&) = delete;
    NewsLog& operator=(const NewsLog&) = delete;

    std::vector<std::string> Take() { return std::exchange(_news, {}); }
    // The positions a Vec3 channel carried, in order.
    std::vector<Platform::Vec3> Vectors(std::string_view channel) const {
        std::vector<Platform::Vec3> found;
        for (const auto& [name, value] : _vectors) {
            if (name == channel) {
                found.push_back(value);
            }
        }
        return found;
    }

private:
    static void Hear(std::string_view channel, const Skyhoist::EventPayload& payload) {
        if (const auto* vector = std::get_if<Platform::Vec3>(&payload)) {
            if (_withBroadcasts) {
                _vectors.emplace_back(std::string(channel), *vector);
            }
            return;
        }
        std::string line(channel);
        if (const auto* number = std::get_if<int>(&payload)) {
            line += " " + std::to_string(*number);
        }
        _news.push_back(std::move(line));
    }

    static inline std::vector<std::string> _news;
    static inline std::vector<std::pair<std::string, Platform::Vec3>> _vectors;
    static inline bool _withBroadcasts = false;
};

// A helicopter on a ladder of plain tagged rungs, one spacing apart straight
// below its body, so rungs stay exactly where the ladder puts them.
class HelicopterTest : public Testing::SceneTest {
protected:
    static constexpr float StepSeconds = 1.0f / 120.0f;

    HelicopterTest() {
        assets.Write("layers.json", R"({"12": "Squad"})");
        assets.Write("rung.json", R"({"name": "Rung", "tag": "Ladder_Part"})");
    }

    Skyhoist::Helicopter& Build(const HelicopterSetup& setup = {}) {
        assets.Write("helicopter.json", HelicopterData(setup));
        library = std::make_unique<Platform::TemplateLibrary>(assets.Root());
        helicopterObject = &scene.Instantiate(*library->Load("helicopter.json"));
        helicopter = helicopterObject->GetComponent<Skyhoist::Helicopter>();
        ladder = helicopterObject->GetComponent<Skyhoist::LadderChain>();
        return *helicopter;
    }

    // One frame holding exactly one physics step, so one rung is searched.
    void Step() { engine.RunFrame(StepSeconds); }

    // A waiting soldier with nothing but its call-in-help sphere. Its collider
    // stays on after a pick-up (the real soldier's goes off), so tests run one
    // search at a time.
    Skyhoist::SquadMember& PlaceSoldier(Platform::Vec3 position) {
        Platform::SceneObject& object = scene.CreateObject("Soldier");
        object.GetTransform().SetPosition(position);
        object.SetLayer(SquadLayer);
        object.AddComponent<Platform::SphereCollider>().SetRadius(0.2f);
        return object.AddComponent<Skyhoist::SquadMember>();
    }

    // The real soldier's pick-up switches its call-in-help collider off; these
    // stand-ins need it done for them.
    static void StopCalling(Skyhoist::SquadMember& soldier) {
        soldier.GetSceneObject().GetComponent<Platform::SphereCollider>()->SetEnabled(false);
    }

    // `count` soldiers picked up by one search around the root, in pick-up order.
    std::vector<Skyhoist::SquadMember*> TakeAboard(int count) {
        std::vector<Skyhoist::SquadMember*> soldiers;
        for (int i = 0; i < count; ++i) {
            soldiers.push_back(&PlaceSoldier(NearRoot(i)));
        }
        Step();
        for (Skyhoist::SquadMember* soldier : soldiers) {
            StopCalling(*soldier);
        }
        soldiers.clear();
        for (const auto& aboard : helicopter->RescuedSquadMembers()) {
            soldiers.push_back(aboard.Get());
        }
        return soldiers;
    }

    // Inside a search of radius 0.5 around the root and outside one around rung 1.
    Platform::Vec3 NearRoot(int i = 0) const {
        return RungPosition(0) + Platform::Vec3{0.01f * static_cast<float>(i), -0.1f, 0.0f};
    }

    Platform::Vec3 RungPosition(int index) const {
        return ladder->GetLadderPartTransform(index)->GetPosition();
    }

    int HeldRung(const Skyhoist::SquadMember& soldier) const {
        for (int i = 0; i < ladder->LadderPartCount(); ++i) {
            if (ladder->GetLadderPartTransform(i) == soldier.HoldingLadder()) {
                return i;
            }
        }
        return -1;
    }

    Platform::Transform& Model() const {
        return *helicopterObject->GetTransform().Find("Body/Model");
    }
    Platform::ParticleSystem& HitEffect(int index) const {
        return *helicopterObject->GetTransform()
                    .Find("Hit Effects/Hit Effect " + std::to_string(index))
                    ->GetSceneObject()
                    .GetComponent<Platform::ParticleSystem>();
    }

    static std::string HelicopterData(const HelicopterSetup& setup);

    // The test rungs hang from nothing, which the ladder mentions in the log.
    Platform::DebugLog::Capture quietLadder;
    Testing::TempAssets assets;
    std::unique_ptr<Platform::TemplateLibrary> library;
    Platform::SceneObject* helicopterObject = nullptr;
    Skyhoist::Helicopter* helicopter = nullptr;
    Skyhoist::LadderChain* ladder = nullptr;
};

inline std::string HelicopterTest::HelicopterData(const HelicopterSetup& setup) {
    std::string effects;
    std::string effectLinks;
    for (int i = 0; i < setup.hitEffects; ++i) {
        const std::string name = "Hit Effect " + std::to_string(i);
        effects += std::string(i ? ", " : "") + R"({"name": ")" + name +
                   R"(", "components": [{"type": "ParticleSystem", "_playOnAwake": false,
                      "_loop": false, "_duration": 0.5, "_rateOverTime": 0, "_burstCount": 4,
                      "_maxParticles": 4}]})";
        effectLinks += std::string(i ? ", " : "") + R"({"object": "Hit Effects/)" + name + R"("})";
    }
    const auto vec = [](Platform::Vec3 v) {
        return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
               "]";
    };
    return R"({"name": "Helicopter", "components": [
      {"type": "LadderChain", "_ladderPartRoot": {"object": "Body"},
       "_ladderPartTemplate": {"template": "rung.json"}, "_ladderPartAmount": )" +
           std::to_string(setup.rungs) + R"(, "_ladderOffset": [0, )" +
           std::to_string(RungSpacing) +
           R"(, 0]},
      {"type": "Helicopter", "_helicopterModelTransform": {"object": "Body/Model"},
       "_mainRotor": {"object": "Body/Model/Main Rotor"},
       "_backRotor": {"object": "Body/Model/Tail Rotor"},
       "_detectSquadMemberRadius": )" +
           std::to_string(setup.detectRadius) + R"(, "_squadMemberLayer": ["Squad"],
       "_ladder": {"object": ""}, "_cameraShakeLight": {"object": "Shake"},
       "_hitDecalEffect": [)" +
           effectLinks + R"(]}],
     "children": [
      {"name": "Body", "position": )" +
           vec(BodyPosition) + R"(, "children": [
        {"name": "Model", "position": )" +
           vec(ModelLocalPosition) + R"(, "children": [
          {"name": "Main Rotor"}, {"name": "Tail Rotor", "rotation": [0, 0, 90]}]}]},
      {"name": "Shake", "components": [{"type": "CameraImpulseSource"}]},
      {"name": "Hit Effects", "children": [)" +
           effects + R"(]}]})";
}

}  // namespace HelicopterTesting
