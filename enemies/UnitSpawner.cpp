/*
 * Places copies of a template around a reference point, either in a timed run or all at once by
 * command. The timed run walks the stored position list. The sampling command refills that list
 * and then spawns from it, while the formation commands take their points straight from a
 * formation and leave the list alone. All of these go through SpawnObject, which records each copy
 * in _spawnObjectList, the list that membership queries and clearing work from.
 */
#include "enemies/UnitSpawner.h"

#include "core/ComponentExtensions.h"
#include "enemies/PoissonDiscSampling.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameClock.h"
#include "platform/time/Tweens.h"
#include "platform/view/DebugShapes.h"

#include <algorithm>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(UnitSpawner, "UnitSpawner");

namespace {

// Frame times are sums of float steps; a delay within this of its end is over.
constexpr float DelayTolerance = 1e-5f;
constexpr int SamplesBeforeRejection = 30;
// Wider than any level's ground. With the radius at least 0.1 and sampling stopping at
// MaxSpawnAmount points, the largest region's grid is half a million cells and one sampling
// takes well under a millisecond.
constexpr float MaxSampleRegion = 50.0f;
// Ground offsets from the reference point, well inside the world.
constexpr float MaxGroundOffset = 10000.0f;

}  // namespace

void UnitSpawner::DeclareFields(Platform::FieldDeclarations<UnitSpawner>& fields) {
    fields.Add("_spawnerTransform", &UnitSpawner::_spawnerTransform).Required();
    fields.Add("_spawnObjectTemplate", &UnitSpawner::_spawnObjectTemplate).Required();
    fields.Add("_spawnAmount", &UnitSpawner::_spawnAmount)
        .Range(1.0f, static_cast<float>(MaxSpawnAmount));
    fields.Add("_isSpawnByPoissonDiscSampling", &UnitSpawner::_isSpawnByPoissonDiscSampling);
    fields.Add("_spawnPositionList", &UnitSpawner::_spawnPositionList)
        .Range(-MaxGroundOffset, MaxGroundOffset);
    fields.Add("_sampleRadius", &UnitSpawner::_sampleRadius).Range(0.1f, 1.0f);
    fields.Add("_sampleRegionSize", &UnitSpawner::_sampleRegionSize).Range(0.0f, MaxSampleRegion);
    fields.Add("_offsetPivot", &UnitSpawner::_offsetPivot).Range(-MaxGroundOffset, MaxGroundOffset);
    fields.Add("_startXNormal", &UnitSpawner::_startXNormal).Range(-1.0f, 1.0f);
    fields.Add("_startYNormal", &UnitSpawner::_startYNormal).Range(-1.0f, 1.0f);
    fields.Add("_isSpawnInFormationBox", &UnitSpawner::_isSpawnInFormationBox);
    fields.AddRecord("_formationBox", &UnitSpawner::_formationBox, "FormationBox");
    fields.AddRecord("_formationRadial", &UnitSpawner::_formationRadial, "FormationRadial");
}

// Starts the timed run and returns how many copies it is due to make, or 0 when the routine does
// not start. The count is taken now, so a position list replaced during the run can make the real
// number differ.
int UnitSpawner::SpawnObjects(float spawnCD, float delaySpawn) {
    if (!StartRoutine(Spawn(spawnCD, delaySpawn))) {
        return 0;
    }
    const int copies = CopiesPerRun();
    if (copies < _spawnAmount) {
        Platform::DebugLog::Write("UnitSpawner '" + GetTransform().GetPath() +
                                  "': " + std::to_string(_spawnPositionList.size()) +
                                  " stored positions for " + std::to_string(_spawnAmount) +
                                  " units; spawning " + std::to_string(copies));
    }
    return copies;
}

// The smaller of the stored positions and _spawnAmount: 5 stored for an amount of 8 give 5. A
// negative amount gives 0.
int UnitSpawner::CopiesPerRun() const {
    const int stored = static_cast<int>(_spawnPositionList.size());
    return std::max(0, std::min(stored, _spawnAmount));
}

// Compares by identity, so an equal-looking object that was not spawned here does not count.
bool UnitSpawner::IsContainObject(const Platform::SceneObject& validateObject) const {
    return std::any_of(_spawnObjectList.begin(), _spawnObjectList.end(),
                       [&validateObject](const auto& copy) { return copy == &validateObject; });
}

// Waits out the delay by adding up frame times, then spawns one copy per stored position, pausing
// after each one, the last included. A delay of zero or less skips the waiting loop. The amount is
// raised to at least 0 before its cast, since a negative one would turn into a huge unsigned
// limit.
Platform::Routine UnitSpawner::Spawn(float spawnCD, float delaySpawn) {
    float counter = 0.0f;
    while (counter + DelayTolerance < delaySpawn) {
        counter += Time().DeltaTime();
        co_await Platform::NextFrame{};
    }
    const Platform::WaitSeconds pause{spawnCD};
    // The list is read afresh each time round: an authoring command may replace it
    // while the run waits.
    for (std::size_t i = 0;
         i < _spawnPositionList.size() && i < static_cast<std::size_t>(std::max(_spawnAmount, 0));
         ++i) {
        const Platform::Vec2 p = _spawnPositionList[i];
        // Stored positions lie on the ground plane, so the pair's y becomes the world's z.
        SpawnObject({p.x, 0.0f, p.y});
        co_await pause;
    }
}

// Without a reference point or template it logs and returns, but its callers carry on, so the
// message comes once per position.
void UnitSpawner::SpawnObject(Platform::Vec3 prespawnedPosition) {
    Platform::Transform* reference = _spawnerTransform.Get();
    if (!reference || !_spawnObjectTemplate) {
        Platform::DebugLog::Write("UnitSpawner '" + GetTransform().GetPath() +
                                  "': no reference point or template to spawn");
        return;
    }
    Platform::SceneObject& copy =
        GetScene().Instantiate(*_spawnObjectTemplate, reference->GetPosition() + prespawnedPosition,
                               Platform::Quat{1.0f, 0.0f, 0.0f, 0.0f}, &GetTransform());
    Platform::Transform& transform = copy.GetTransform();
    // Read before the scale is halved, because it is also the tween's target: a copy of scale 2
    // starts at 1 and springs back to 2.
    const Platform::Vec3 scale = transform.GetLocalScale();
    transform.SetLocalScale(scale * 0.5f);
    Platform::Tweens::Of(GetScene())
        .Scale(transform, scale, 1.0f, Platform::TweenOptions().Easing(Platform::Ease::OutElastic));
    _spawnObjectList.emplace_back(copy);
}

// A radius too small to sample gives no points, so nothing is spawned.
std::vector<Platform::Vec2> UnitSpawner::SamplePositions() const {
    // Capped at MaxSpawnAmount rather than _spawnAmount, so the list may hold more positions than
    // one run uses; CopiesPerRun cuts it down. A region that needs too many grid cells also ends
    // up as an empty list.
    return ProjectHelper::PoissonDiscSampling::GeneratePoints(
               _sampleRadius, _sampleRegionSize, {_startXNormal, _startYNormal}, _offsetPivot,
               SamplesBeforeRejection, MaxSpawnAmount)
        .value_or(std::vector<Platform::Vec2>{});
}

void UnitSpawner::OnUpdate() {
    if (Platform::DebugShapes::IsDrawing()) {
        DrawSpawnedPositions();
    }
}

// The sampled region as a flat box, and each stored point as a ball of half
// the sampling distance, from black for the first point toward red for the last.
void UnitSpawner::DrawSpawnedPositions() const {
    const Platform::Transform* spawner = _spawnerTransform.Get();
    if (!spawner || _spawnPositionList.empty()) {
        return;
    }
    const Platform::Vec3 origin = spawner->GetPosition();
    Platform::DebugShapes::SetColor(Platform::Color{1.0f});
    Platform::DebugShapes::DrawWireBox(
        origin + Platform::Vec3{_offsetPivot.x, 0.0f, _offsetPivot.y},
        {_sampleRegionSize.x, 0.1f, _sampleRegionSize.y});
    const auto count = static_cast<float>(_spawnPositionList.size());
    for (std::size_t i = 0; i < _spawnPositionList.size(); ++i) {
        const Platform::Vec2 point = _spawnPositionList[i];
        // With four points the reds are 0, 0.25, 0.5 and 0.75, so the last one stays short of full
        // red.
        Platform::DebugShapes::SetColor({static_cast<float>(i) / count, 0.0f, 0.0f, 1.0f});
        Platform::DebugShapes::DrawSphere(origin + Platform::Vec3{point.x, 0.0f, point.y},
                                          _sampleRadius * 0.5f);
    }
}

// Replaces the whole list. A timed run in progress goes on at its current index in the new one.
void UnitSpawner::GeneratePosition() { _spawnPositionList = SamplePositions(); }

// The sampling flag wins over the box flag, and with neither set the radial formation is used. The
// amount is checked first, so a formation is not sized here for zero or fewer units.
void UnitSpawner::SpawnObjectsByButton() {
    if (_spawnAmount <= 0) {
        return;
    }
    if (_isSpawnByPoissonDiscSampling) {
        SpawnByPoissonDiscSampling();
    } else if (_isSpawnInFormationBox) {
        SpawnInFormationBox();
    } else {
        SpawnInFormationRadial();
    }
}

void UnitSpawner::SpawnByPoissonDiscSampling() {
    GeneratePosition();
    for (int i = 0; i < CopiesPerRun(); ++i) {
        const Platform::Vec2 p = _spawnPositionList[static_cast<std::size_t>(i)];
        SpawnObject({p.x, 0.0f, p.y});
    }
}

void UnitSpawner::SpawnInFormationBox() {
    // Has to come before the points are asked for, or a box not yet sized would take its counts
    // from the ratios alone. With equal ratios an amount of 7 gives 3 columns of 2, so 6 copies,
    // or 4 when hollow.
    _formationBox.InitializeFormation(_spawnAmount);
    for (const Platform::Vec3& point : _formationBox.EvaluatePoints()) {
        SpawnObject(point);
    }
}

void UnitSpawner::SpawnInFormationRadial() {
    // Overwrites the formation's authored amount. For 10 units on 3 rings each ring gets 3 points,
    // so 9 copies are made.
    _formationRadial.InitializeFormation(_spawnAmount);
    for (const Platform::Vec3& point : _formationRadial.EvaluatePoints()) {
        SpawnObject(point);
    }
}

// Removes the recorded copies first, then passes on the reference point for its children to be
// cleared, even when nothing was recorded.
void UnitSpawner::DestroySpawnedEnemiesByButton() {
    ClearSpawnedList();
    if (Platform::Transform* reference = _spawnerTransform.Get()) {
        ComponentExtensions::DestroyChildrenInEditor(*reference);
    }
}

void UnitSpawner::ClearSpawnedList() {
    while (!_spawnObjectList.empty()) {
        // Copied out because pop_back ends the stored entry. The entry goes before its object
        // does, so the list does not name a copy that is being destroyed; one already gone is just
        // dropped.
        const Platform::Ref<Platform::SceneObject> last = _spawnObjectList.back();
        _spawnObjectList.pop_back();
        if (Platform::SceneObject* copy = last.Get()) {
            GetScene().DestroyImmediate(*copy);
        }
    }
}

}  // namespace Skyhoist
