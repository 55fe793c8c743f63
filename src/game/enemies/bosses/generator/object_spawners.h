#pragma once

#include <vector>

#include "engine/math/bounds.h"
#include "game/enemies/bosses/generator/base_object_spawner.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}
class BoxCollider;
class MeshRenderer;
class Renderer;
class SimpleSplineRandomizer;

/// Puts every copy exactly on its target.
class TargetObjectSpawner final : public BaseObjectSpawner {
 protected:
  int GetMaxCapacity() const override { return _numberSpawns; }
  void Initialize() override;
  bool SpawnInObject(SpawnObjectTemplate& copy) override;

 private:
  VP_DESCRIBED(TargetObjectSpawner);

  Ref<Transform> _target;  ///< Its own transform when empty.
  int _numberSpawns = 1;
  /// Copies go under a child of unit scale, so that the target's scale does not reach them.
  bool _childIgnoreScale = true;
  Ref<Transform> _subTarget;
};

/// Puts each copy on a point of its list not used yet in the pass, with the point's turn.
class MultiPointObjectSpawner final : public BaseObjectSpawner {
 protected:
  int GetMaxCapacity() const override { return static_cast<int>(_spawnPoints.size()); }
  void Initialize() override { _unusedSpawns = _spawnPoints; }
  bool SpawnInObject(SpawnObjectTemplate& copy) override;

 private:
  VP_DESCRIBED(MultiPointObjectSpawner);

  std::vector<Ref<Transform>> _spawnPoints;
  float _gizmoMod = 1;  ///< Size of the editor's drawing.
  std::vector<Ref<Transform>> _unusedSpawns;
};

/// Puts each copy on a free point of a lattice over a rectangle centred on it, a little jittered.
class GridObjectSpawner final : public BaseObjectSpawner {
 public:
  struct SpaceObject {
    int X = 0;
    int Y = 0;
  };

 protected:
  int GetMaxCapacity() const override { return _maxCapacity; }
  void Initialize() override;
  bool SpawnInObject(SpawnObjectTemplate& copy) override;

 private:
  VP_DESCRIBED(GridObjectSpawner);

  Vec2 _gridSize{10, 10};  ///< Metres along its right and forward.
  int _columns = 2;
  int _rows = 2;
  Vec2 _wiggleModifier{1, 1};
  Vec3 _boundsSize;
  float _xSpacing = 0;
  float _ySpacing = 0;
  int _maxCapacity = 0;
  std::vector<SpaceObject> _freeSpace;
};

/// Puts copies one after another along a spline.
class SplineObjectSpawner final : public BaseObjectSpawner {
 public:
  /// A box of edge `minSize` round the origin, grown to hold each renderer's bounds.
  static Bounds GetBounds(const std::vector<Ref<Renderer>>& renderers, Ref<Transform> originObj,
                          float minSize);
  static Bounds GetBounds(const SceneObject& object, float minSize);

  void DebugSetUp() override;

 protected:
  int GetMaxCapacity() const override { return _maxSpawns; }
  void Initialize() override;
  bool SpawnInObject(SpawnObjectTemplate& copy) override;

 private:
  VP_DESCRIBED(SplineObjectSpawner);

  static constexpr int kTableSamples = 128;

  void PlaceAt(Transform& copy, float distance);

  Ref<Curvanta::BezierSpline> _spline;
  int _maxSpawns = 3;
  bool _allowOverlap = false;
  float _minimumSpacing = 0.01f;  ///< Metres.
  bool _randomize = false;
  Ref<SimpleSplineRandomizer> _randomizer;
  bool _evenlySpaced = true;
  float _wiggleAmount = 0;
  float _splineLength = 0;
  float _currentDistance = 0;
};

/// Puts copies on the face centres of a mesh, turned away from the spawner.
class MeshObjectSpawner final : public BaseObjectSpawner {
 protected:
  int GetMaxCapacity() const override;
  void Initialize() override;
  bool SpawnInObject(SpawnObjectTemplate& copy) override;

 private:
  VP_DESCRIBED(MeshObjectSpawner);

  Ref<MeshRenderer> _mesh;
  int _maxSpawns = 10;
  std::vector<Vec3> _spawnPoints;  ///< In the mesh's space.
};

/// Puts copies in random cells of a box, a cell drawn again may be shared.
class BoundsObjectSpawner final : public BaseObjectSpawner {
 public:
  struct SpaceObject {
    int X = 0;
    int Y = 0;
  };

 protected:
  int GetMaxCapacity() const override { return _maxCapacity; }
  void Initialize() override;
  bool SpawnInObject(SpawnObjectTemplate& copy) override;

 private:
  VP_DESCRIBED(BoundsObjectSpawner);

  Ref<BoxCollider> _spawnBounds;
  float _minimumSpacing = 0;  ///< Metres; a cell's edge. Must be above 0.
  Vec2 _wiggleModifier{1, 1};
  Vec3 _boundsSize;
  int _xSpacing = 0;
  int _ySpacing = 0;
  int _maxCapacity = 0;
  std::vector<SpaceObject> _freeSpace;
  std::vector<SpaceObject> _takenSpace;
};

}  // namespace vp
