#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/curve.h"
#include "engine/scene/layers.h"
#include "engine/scene/routine.h"
#include "game/core/collections/weighted_random.h"
#include "game/core/pooling/multi_object_pool_component.h"

namespace vp {

class BaseRandomizedElement;
class IGeneratorInfo;
class Renderer;
class SpawnObjectSnapOverride;
class SpawnObjectTemplate;

/// Whatever can have its look varied through its renderers.
class IRandomizableObj {
 public:
  virtual std::vector<Ref<Renderer>> GetRenderers() = 0;

 protected:
  ~IRandomizableObj() = default;
};

/// A template with a weight, as the spawners draw them.
class IWeightedSpawnTemplate : public IWeightedModified, public IWeighted {
 public:
  virtual Ref<SpawnObjectTemplate> GetTemplate() const = 0;
};

/// Marks a template of the procedural object generator, and each copy of it.
class SpawnObjectTemplate final : public Component,
                                  public IRandomizableObj,
                                  public IWeightedSpawnTemplate {
 public:
  /// Flags: a template may carry several, and a mask of -1 asks for all.
  enum class Category : int32_t {
    General = 1,
    Geo = 2,
    Spawner = 4,
    Small = 8,
    Medium = 16,
    Large = 32,
  };

  /// Gathers the randomised elements below it, inactive ones included (templates are kept
  /// inactive), and its own snap override, then readies each element.
  void InitializeTemplate();
  /// On each placed copy: varies its look.
  void OnSpawn(Ref<IGeneratorInfo> info);
  /// Starts every element's routine, owned by this copy, without waiting for them.
  void Randomize(Ref<IGeneratorInfo> info);
  RoutineHandle HandleRoutine(Routine routine);

  /// Collected once, inactive ones included.
  std::vector<Ref<Renderer>> GetRenderers() override;
  Ref<SpawnObjectTemplate> GetTemplate() const override { return *this; }
  int GetWeight() const override { return _weight; }
  /// The weight by the curve at `t`, truncated.
  int WeightModified(float t) const override;
  Category GetMyCategory() const { return _category; }
  Ref<SpawnObjectSnapOverride> GetSnapOverride() const { return _snapOverride; }
  const std::vector<Ref<BaseRandomizedElement>>& GetRandomizationElements() const {
    return _randomizationElements;
  }

 private:
  VP_DESCRIBED(SpawnObjectTemplate);

  Category _category = Category::General;
  int _weight = 100;
  Curve _weightCurve = Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
  std::vector<Ref<BaseRandomizedElement>> _randomizationElements;
  Ref<SpawnObjectSnapOverride> _snapOverride;
  bool _hasCachedRenderers = false;
  std::vector<Ref<Renderer>> _cachedRenderers;
};

/// An entry of a spawner's own template list: its weight grows with the depth ratio.
struct WeightedSpawnObjTemplate final : IWeightedSpawnTemplate {
  VP_DESCRIBED(WeightedSpawnObjTemplate);

  Ref<SpawnObjectTemplate> GetTemplate() const override { return _template; }
  /// `_weight` times `t`, truncated.
  int WeightModified(float t) const override;
  int GetWeight() const override { return _weight; }

  Ref<SpawnObjectTemplate> _template;
  int _weight = 100;
};

/// On a template: its copies snap to the ground by these settings instead of the spawner's.
class SpawnObjectSnapOverride final : public Component {
 public:
  bool GetSnapToGround() const { return _snapToGround; }
  bool GetAlignWithSurfaceNormal() const { return _alignWithSurfaceNormal; }
  LayerMask GetGroundLayerMask() const { return _groundLayerMask; }
  LayerMask GetDontShowLayerMask() const { return _dontShowLayerMask; }

 private:
  VP_DESCRIBED(SpawnObjectSnapOverride);

  bool _snapToGround = false;
  bool _alignWithSurfaceNormal = false;
  LayerMask _groundLayerMask = 0;
  LayerMask _dontShowLayerMask = 0;  ///< Copies landing on these are hidden.
};

VP_ENUM(SpawnObjectTemplate::Category, General, Geo, Spawner, Small, Medium, Large);
VP_FLAGS(SpawnObjectTemplate::Category);

class SpawnObjectTemplatePool final
    : public Vennport::ObjectPooling::MultiObjectPoolComponent<SpawnObjectTemplate> {
  VP_DESCRIBED(SpawnObjectTemplatePool);
};

}  // namespace vp
