#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/RunSkyhoist.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

// An assets folder of data files inside a temporary folder, so that paths
// leading out of it still stay in the temporary folder.
class TempAssets {
public:
    const std::filesystem::path& Root() const { return _root; }
    // Writes `text` to `file` under the root, creating folders on the way.
    void Write(const std::filesystem::path& file, std::string_view text) const {
        _folder.Write("assets" / file, text);
    }

private:
    TempFolder _folder;
    std::filesystem::path _root = _folder.Path() / "assets";
};

// What component fields can point at.
class TestBeacon : public Platform::Component {
public:
    int channel = 1;

    static void DeclareFields(Platform::FieldDeclarations<TestBeacon>& fields) {
        fields.Add("channel", &TestBeacon::channel);
    }
};

// A beacon by inheritance: fields that take a TestBeacon take it too.
class TestStrobe : public TestBeacon {};

// One authored field of every kind the data files know.
class TestProbe : public Platform::Component {
public:
    bool armed = false;
    int count = 3;
    float speed = 2.5f;
    std::string label = "probe";
    Platform::Vec2 size{1.0f, 2.0f};
    Platform::Vec3 offset{0.0f};
    Platform::Ref<Platform::SceneObject> target;
    Platform::Ref<Platform::Transform> anchor;
    Platform::Ref<TestBeacon> beacon;
    Platform::TemplatePtr spawn;
    std::vector<Platform::Ref<TestBeacon>> beacons;
    std::vector<float> weights;
    Platform::LayerBits mask;

    static void DeclareFields(Platform::FieldDeclarations<TestProbe>& fields);
};

// A rope end that cannot work without its anchor.
class TestTether : public Platform::Component {
public:
    Platform::Ref<TestBeacon> anchor;
    float slack = 0.5f;

    static void DeclareFields(Platform::FieldDeclarations<TestTether>& fields) {
        fields.Add("anchor", &TestTether::anchor).Required();
        fields.Add("slack", &TestTether::slack).Range(0.0f, 1.0f);
    }
};

}  // namespace Testing
