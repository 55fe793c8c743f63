#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class ColorCollection;
class GeneratorSystemInfo;
class IGeneratorInfo;
class MaterialCollection;
class MeshRenderer;
class Renderer;

/// A small part of a spawn template that varies one thing of its own object on every placed copy.
/// Each kind does all its work in the routine's first step.
class BaseRandomizedElement : public Component {
 public:
  /// The object that the element changes.
  virtual Ref<SceneObject> GetRoot() const { return GetSceneObject(); }
  virtual Routine Randomize(Ref<IGeneratorInfo> info) = 0;
  /// Once, when the template gathers its elements.
  virtual void InitializeTemplate();
  /// The element's own info, brought up to date from the spawner's, or else the spawner's.
  Ref<IGeneratorInfo> CheckSpawnInfo(Ref<IGeneratorInfo> info);

 protected:
  VP_DESCRIBED(BaseRandomizedElement);

  Ref<GeneratorSystemInfo> _generatorSystemInfo;
};

/// Moves its object by up to the offsets, in its parent's space.
class PositionRandomizedElement final : public BaseRandomizedElement {
 public:
  Routine Randomize(Ref<IGeneratorInfo> info) override;

 private:
  VP_DESCRIBED(PositionRandomizedElement);

  Vec3 _minOffset{-1, -1, -1};
  Vec3 _maxOffset{1, 1, 1};
};

/// Turns its object about its own axes by random Euler angles.
class RotationRandomizedElement final : public BaseRandomizedElement {
 public:
  Routine Randomize(Ref<IGeneratorInfo> info) override;

 private:
  VP_DESCRIBED(RotationRandomizedElement);

  Vec3 _minRotation;  ///< Degrees.
  Vec3 _maxRotation;
  /// Off: the authored rotation is discarded.
  bool _addRandomToStartingRotation = true;
};

/// Replaces its object's scale. Left at its defaults it scales to nothing.
class ScaleRandomizedElement final : public BaseRandomizedElement {
 public:
  Routine Randomize(Ref<IGeneratorInfo> info) override;

 private:
  VP_DESCRIBED(ScaleRandomizedElement);

  bool _uniformRandomizedScale = false;
  Vec2 _uniformScaleRange;
  Vec3 _minScale;
  Vec3 _maxScale;
};

/// Gives the renderers below it materials drawn from a collection.
class MaterialRandomizedElement final : public BaseRandomizedElement {
 public:
  Routine Randomize(Ref<IGeneratorInfo> info) override;
  void InitializeTemplate() override;

 private:
  VP_DESCRIBED(MaterialRandomizedElement);

  std::vector<Ref<Renderer>> _renderers;
  bool _allSameMaterial = true;  ///< Off: one draw per renderer.
  Ref<MaterialCollection> _materialCollection;
};

/// Paints the meshes below it in one colour drawn from a collection. The colour goes into the
/// shared mesh, so every object drawing that mesh shows it.
class VertexColorsRandomizedElement final : public BaseRandomizedElement {
 public:
  Routine Randomize(Ref<IGeneratorInfo> info) override;
  void InitializeTemplate() override;

 private:
  VP_DESCRIBED(VertexColorsRandomizedElement);

  /// The mesh renderers below it, not below a child with an element of this kind of its own.
  std::vector<Ref<MeshRenderer>> _meshs;
  Ref<ColorCollection> _colorCollection;
};

}  // namespace vp
