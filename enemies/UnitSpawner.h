#pragma once

#include "enemies/FormationBox.h"
#include "enemies/FormationRadial.h"
#include "platform/fields/ComponentType.h"
#include "platform/fields/FieldValue.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Routine.h"

#include <vector>

namespace Skyhoist {

// Brings a waypoint's units into the level: copies one template at stored
// ground positions around a reference point, one after another, each growing
// from half size, as children of the spawner's own object.
class UnitSpawner : public Platform::Component {
public:
    // The most copies one run makes, and so the most positions sampling keeps.
    static constexpr int MaxSpawnAmount = 100;

    // Starts spawning and returns at once how many copies this run will
    // really make, so a waypoint never waits for a unit that cannot come.
    int SpawnObjects(float spawnCD = 0.0f, float delaySpawn = 0.0f);
    // Whether the object is one of the copies this spawner has made.
    bool IsContainObject(const Platform::SceneObject& validateObject) const;

    // Level-authoring commands.
    void GeneratePosition();
    void SpawnObjectsByButton();
    void DestroySpawnedEnemiesByButton();
    void ClearSpawnedList();

    int SpawnAmount() const { return _spawnAmount; }
    const std::vector<Platform::Vec2>& SpawnPositionList() const { return _spawnPositionList; }
    const std::vector<Platform::Ref<Platform::SceneObject>>& SpawnObjectList() const {
        return _spawnObjectList;
    }

    static void DeclareFields(Platform::FieldDeclarations<UnitSpawner>& fields);

    // Shows the stored positions while the designers' shapes are on.
    void OnUpdate();

private:
    void DrawSpawnedPositions() const;
    Platform::Routine Spawn(float spawnCD, float delaySpawn);
    void SpawnByPoissonDiscSampling();
    void SpawnInFormationBox();
    void SpawnInFormationRadial();
    void SpawnObject(Platform::Vec3 prespawnedPosition);
    std::vector<Platform::Vec2> SamplePositions() const;
    int CopiesPerRun() const;

    Platform::Ref<Platform::Transform> _spawnerTransform;
    Platform::TemplatePtr _spawnObjectTemplate;
    int _spawnAmount = 25;
    bool _isSpawnByPoissonDiscSampling = false;
    // Positions come only from the data or the authoring commands: a level left
    // without them spawns nothing rather than units nobody placed.
    std::vector<Platform::Vec2> _spawnPositionList;
    float _sampleRadius = 0.5f;
    Platform::Vec2 _sampleRegionSize{1.0f, 1.0f};
    Platform::Vec2 _offsetPivot{0.0f, 0.0f};
    float _startXNormal = 0.0f;
    float _startYNormal = 0.0f;
    bool _isSpawnInFormationBox = false;
    FormationBox _formationBox;
    FormationRadial _formationRadial;

    // Copies made since the level was loaded, in the order made.
    std::vector<Platform::Ref<Platform::SceneObject>> _spawnObjectList;
};

}  // namespace Skyhoist
