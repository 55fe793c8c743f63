/*
 * Places copies at a target, on listed points, on a lattice, along a spline, on mesh faces or in
 * the cells of a box. Initialize prepares what a pass draws on, such as free cells, face centres
 * or a distance along the spline, and SpawnInObject then poses one copy from it, so Initialize has
 * to come first. SpawnInObject returns false when it has no place for the copy. Points and lattice
 * cells are used up during a pass, while mesh faces and box cells can be drawn again.
 */
#include "game/enemies/bosses/generator/object_spawners.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/splines/spline_placement.h"

namespace vp {

VP_DESCRIBE(TargetObjectSpawner, BaseObjectSpawner) {
  VP_FIELDS(_target, _numberSpawns, _childIgnoreScale);
}
VP_DESCRIBE(MultiPointObjectSpawner, BaseObjectSpawner) { VP_FIELDS(_spawnPoints, _gizmoMod); }
VP_DESCRIBE(GridObjectSpawner, BaseObjectSpawner) {
  VP_FIELDS(_gridSize, _columns, _rows, _wiggleModifier);
}
VP_DESCRIBE(SplineObjectSpawner, BaseObjectSpawner) {
  VP_FIELDS(_spline, _maxSpawns, _allowOverlap, _minimumSpacing, _randomize, _randomizer,
            _evenlySpaced, _wiggleAmount);
}
VP_DESCRIBE(MeshObjectSpawner, BaseObjectSpawner) { VP_FIELDS(_mesh, _maxSpawns); }
VP_DESCRIBE(BoundsObjectSpawner, BaseObjectSpawner) {
  VP_FIELDS(_spawnBounds, _minimumSpacing, _wiggleModifier);
}

namespace {

/// Draws one cell and takes it out of the list.
template <class Cell>
Cell TakeRandomCell(std::vector<Cell>& cells) {
  // The list must not be empty; both callers test for that first. The cell is copied before the
  // erase, which moves later cells down into its place.
  const int index = Random::Index(cells.size());
  const Cell cell = cells[index];
  cells.erase(cells.begin() + index);
  return cell;
}

}  // namespace

// Target.

void TargetObjectSpawner::Initialize() {
  if (!_target) _target = GetTransform();
}

bool TargetObjectSpawner::SpawnInObject(SpawnObjectTemplate& copy) {
  Ref<Transform> parent = _target;
  if (_childIgnoreScale) {
    // Made for the first copy that needs it and then kept, so later copies share the one child.
    if (!_subTarget) {
      _subTarget = ZoExtensions::EmptyChild(*_target, "SubTarget")->GetTransform();
    }
    parent = _subTarget;
  }
  const Ref<Transform> trans = copy.GetTransform();
  // The parent comes first because the zero position and identity rotation below are meant
  // relative to it.
  trans->SetParent(parent);
  trans->SetLocalPosition(Vec3::Zero());
  trans->SetLocalRotation(Quat::Identity());
  return true;
}

// Multi-point.

bool MultiPointObjectSpawner::SpawnInObject(SpawnObjectTemplate& copy) {
  if (_unusedSpawns.empty()) return false;
  const int index = Random::Index(_unusedSpawns.size());
  const Ref<Transform> point = _unusedSpawns[index];
  if (!point) return false;  // a missing point stays listed
  _unusedSpawns.erase(_unusedSpawns.begin() + index);
  // Only the world pose is set. Unlike the other spawners here, this one leaves the copy's parent
  // as it is.
  copy.GetTransform()->SetPose(point->GetPosition(), point->GetRotation());
  return true;
}

// Grid.

void GridObjectSpawner::Initialize() {
  _freeSpace.clear();
  _maxCapacity = 0;
  if (_rows <= 0 || _columns <= 0) {
    // The spacing would divide by nothing.
    Log::Error("{}: GridObjectSpawner needs _rows and _columns above 0",
               GetSceneObject()->GetPath());
    return;
  }
  _boundsSize = Vec3(_gridSize.x, 0, _gridSize.y);
  // Rows divide the x side and columns the y side, and both count gaps, not points, hence the
  // added ones in the capacity and the inclusive loops. At the defaults, 10 by 10 metres with 2
  // rows and 2 columns, the spacing is 5 and the points lie at 0, 5 and 10 along each side, 9 in
  // all.
  _xSpacing = _gridSize.x / static_cast<float>(_rows);
  _ySpacing = _gridSize.y / static_cast<float>(_columns);
  _maxCapacity = (_columns + 1) * (_rows + 1);
  for (int x = 0; x <= _rows; ++x) {
    for (int y = 0; y <= _columns; ++y) _freeSpace.push_back({x, y});
  }
}

bool GridObjectSpawner::SpawnInObject(SpawnObjectTemplate& copy) {
  const Ref<Transform> self = GetTransform();
  // Half the rectangle is taken off in the spawner's own directions, which puts the spawner in the
  // middle. The size has no height, so the lattice lies in the spawner's plane.
  const Vec3 corner = self->GetPosition() - self->GetRotation() * (_boundsSize * 0.5f);
  if (_freeSpace.empty()) {
    // The copy gets no cell, so it is switched off before the refusal.
    copy.GetSceneObject()->SetActive(false);
    Log::Error("Out Of Space");
    return false;
  }
  const SpaceObject cell = TakeRandomCell(_freeSpace);
  // The jitter reaches a quarter of the spacing either way at a modifier of 1. With a spacing of 5
  // that is 1.25 metres, so neighbouring points stay at least 2.5 apart. A modifier above 2 would
  // let neighbours pass each other.
  const float a = Random::Range(-_xSpacing / 4, _xSpacing / 4) * _wiggleModifier.x;
  const float b = Random::Range(-_ySpacing / 4, _ySpacing / 4) * _wiggleModifier.y;
  const Ref<Transform> trans = copy.GetTransform();
  trans->SetParent(self);
  trans->SetPosition(corner + self->GetRight() * (static_cast<float>(cell.X) * _xSpacing + a) +
                     self->GetForward() * (static_cast<float>(cell.Y) * _ySpacing + b));
  return true;
}

// Spline.

Bounds SplineObjectSpawner::GetBounds(const std::vector<Ref<Renderer>>& renderers,
                                      Ref<Transform> /*originObj*/, float minSize) {
  // Starting from this box keeps the result at least minSize along each axis, even when there are
  // no renderers.
  Bounds bounds = Bounds::FromCenterSize(Vec3::Zero(), Vec3(minSize, minSize, minSize));
  for (const Ref<Renderer>& renderer : renderers) {
    const Bounds world = renderer->GetBounds();
    const Vec3 centre = renderer->GetTransform()->InverseTransformPoint(world.center);
    bounds.Encapsulate(Bounds::FromCenterSize(centre, world.GetSize()));
  }
  return bounds;
}

Bounds SplineObjectSpawner::GetBounds(const SceneObject& object, float minSize) {
  return GetBounds(object.FindAllInChildren<Renderer>(Search::IncludeInactive), nullptr, minSize);
}

void SplineObjectSpawner::DebugSetUp() {
  BaseObjectSpawner::DebugSetUp();
  // A spline already below the object is taken before a new one is made, so repeating the set-up
  // does not add a second.
  _spline = GetSceneObject()->FindInChildren<Curvanta::BezierSpline>();
  if (!_spline) {
    _spline = ZoExtensions::EmptyChild(*GetSceneObject(), "Spline")
                  ->AddComponent<Curvanta::BezierSpline>();
  }
}

// Randomising comes first because the length and the rotations are read from the spline's final
// shape. Even spacing overwrites the authored _minimumSpacing: a 12 metre spline with 3 copies
// gets 12 / 2 = 6, which puts them at 0, 6 and 12 when there is no wiggle.
void SplineObjectSpawner::Initialize() {
  _currentDistance = 0;
  if (_randomize && _randomizer) _randomizer->Randomize(_spline);
  _splineLength = _spline->ComputeSplinePointDistances(kTableSamples);
  // With one copy the spacing is infinite: only the copy at the start is placed.
  if (_evenlySpaced) _minimumSpacing = _splineLength / static_cast<float>(_maxSpawns - 1);
  _spline->ComputeRotations(kTableSamples);
}

void SplineObjectSpawner::PlaceAt(Transform& copy, float distance) {
  // Turns metres into a fraction of the length measured in Initialize: 3 metres on a 12 metre
  // spline give 0.25.
  const float t = distance / _splineLength;
  copy.SetPose(_spline->GetPoint(t), _spline->GetInterpolatedPreComputedRotation(t, true));
}

bool SplineObjectSpawner::SpawnInObject(SpawnObjectTemplate& copy) {
  const Ref<Transform> trans = copy.GetTransform();
  trans->SetParent(GetTransform());
  // The limit lies one spacing past the end so that the copy due exactly at the end still gets
  // placed. With length 12 and spacing 6, a distance of 12 passes and 18 is refused.
  if (_currentDistance >= _splineLength + _minimumSpacing) return false;
  if (_allowOverlap) {
    _currentDistance += _minimumSpacing;
    PlaceAt(*trans, _currentDistance);
    return true;
  }
  // Room added after this copy, so it shifts the next one. Evenly spaced copies add a random share
  // of the spacing: with 6 metres and a wiggle of 0.5 the next copy comes 6 to 9 metres on.
  // Otherwise half the depth of the copy's bounds is added, so longer copies leave more room.
  const float extra =
      _evenlySpaced ? _minimumSpacing * Random::Range(0.0f, _wiggleAmount)
                    : GetBounds(copy.GetRenderers(), trans, _minimumSpacing).GetSize().z * 0.5f;
  PlaceAt(*trans, _currentDistance);
  _currentDistance += _minimumSpacing + extra;
  return true;
}

// Mesh.

int MeshObjectSpawner::GetMaxCapacity() const {
  return std::min(static_cast<int>(_spawnPoints.size()), _maxSpawns);
}

void MeshObjectSpawner::Initialize() {
  const Ref<Mesh> mesh = _mesh->GetMesh();
  if (!mesh || mesh->GetSubmeshCount() == 0) return;
  const MeshData& data = mesh->GetData();
  // Faces come from the first submesh only; further submeshes get no copies.
  const Submesh& submesh = data.submeshes.front();
  if (submesh.topology != Topology::Triangles) {
    // The engine's meshes have no quads; lines and points give no faces.
    Log::Error("Currently unsupported MeshTopology: {0} ({1})", submesh.topology, mesh->GetName());
    return;
  }
  constexpr int kFaceSize = 3;
  const std::vector<int>& indices = submesh.indices;
  _spawnPoints.clear();
  // The bound leaves out an incomplete last group: 8 indices give starts 0 and 3, and the last two
  // are skipped. The size is cast to int first, since an unsigned one would wrap round for an
  // empty list.
  for (int start = 0; start < static_cast<int>(indices.size()) - kFaceSize + 1;
       start += kFaceSize) {
    Vec3 sum;
    for (int i = 0; i < kFaceSize; ++i) sum += data.positions.at(indices[start + i]);
    _spawnPoints.push_back(sum / static_cast<float>(kFaceSize));
  }
}

bool MeshObjectSpawner::SpawnInObject(SpawnObjectTemplate& copy) {
  if (_spawnPoints.empty()) return false;
  // The point stays in the list, so two copies may land on the same face.
  const Vec3 local = _spawnPoints[Random::Index(_spawnPoints.size())];
  const Vec3 world = _mesh->GetTransform()->TransformPoint(local);
  // The direction runs from the spawner's position to the face centre and is not the face's
  // normal, so where the spawner stands relative to the mesh decides how copies tilt.
  const Vec3 outward = (world - GetTransform()->GetPosition()).Normalized();
  const Ref<Transform> trans = copy.GetTransform();
  trans->SetPose(world, Quat::FromTo(Vec3::Up(), outward));
  trans->SetParent(GetTransform());
  return true;
}

// Bounds.

void BoundsObjectSpawner::Initialize() {
  _freeSpace.clear();
  _takenSpace.clear();
  _maxCapacity = 0;
  // Written as a negated test so that a NaN spacing is refused too.
  if (!(_minimumSpacing > 0)) {
    // A cell count would divide by nothing.
    Log::Error("{}: BoundsObjectSpawner needs _minimumSpacing above 0",
               GetSceneObject()->GetPath());
    return;
  }
  _boundsSize = _spawnBounds->GetSize();
  // Only whole cells count, as the cast drops the fraction. A box of 10 by 7 metres with a spacing
  // of 3 gives 3 by 2 cells, a capacity of 6.
  _xSpacing = static_cast<int>(_boundsSize.x / _minimumSpacing);
  _ySpacing = static_cast<int>(_boundsSize.z / _minimumSpacing);
  _maxCapacity = _xSpacing * _ySpacing;
  for (int x = 0; x < _xSpacing; ++x) {
    for (int y = 0; y < _ySpacing; ++y) _freeSpace.push_back({x, y});
  }
}

bool BoundsObjectSpawner::SpawnInObject(SpawnObjectTemplate& copy) {
  const Ref<Transform> box = _spawnBounds->GetTransform();
  // Moves the start from the box's edge to the middle of the first cell, so a cell index times the
  // spacing lands on a cell's centre.
  const Vec3 halfCell(_minimumSpacing / 2, 0, _minimumSpacing / 2);
  const Vec3 corner = box->GetPosition() + _spawnBounds->GetCenter() -
                      box->GetRotation() * (_boundsSize * 0.5f - halfCell);
  // Drawn cells go back at the end of each call, so the list is empty only when Initialize found
  // no whole cell or refused the spacing.
  if (_freeSpace.empty()) {
    copy.GetSceneObject()->SetActive(false);
    return false;
  }
  const SpaceObject cell = TakeRandomCell(_freeSpace);
  _takenSpace.push_back(cell);
  // At a modifier of 1 the copy strays at most a quarter of a cell from the centre: 0.75 metres
  // for a cell of 3, whose edge is 1.5 away.
  const float a = Random::Range(-_minimumSpacing / 4, _minimumSpacing / 4) * _wiggleModifier.x;
  const float b = Random::Range(-_minimumSpacing / 4, _minimumSpacing / 4) * _wiggleModifier.y;
  const Ref<Transform> self = GetTransform();
  const Ref<Transform> trans = copy.GetTransform();
  trans->SetPosition(corner +
                     self->GetRight() * (static_cast<float>(cell.X) * _minimumSpacing + a) +
                     self->GetForward() * (static_cast<float>(cell.Y) * _minimumSpacing + b));
  trans->SetParent(self);
  // Drawn cells are free again at once: two copies may share one.
  _freeSpace.insert(_freeSpace.end(), _takenSpace.begin(), _takenSpace.end());
  _takenSpace.clear();
  return true;
}

}  // namespace vp
